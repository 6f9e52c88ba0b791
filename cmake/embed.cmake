# Writes a C++ source that holds a file's bytes, for a program to carry a
# picture of its own (the window's icon):
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=symbol -P embed.cmake
# The source defines `const unsigned char NAME[]` and `NAME_size`.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT} "// Made by cmake/embed.cmake from ${INPUT}\n"
                     "#include <cstddef>\n"
                     "extern const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
                     "extern const std::size_t ${NAME}_size = ${size};\n")

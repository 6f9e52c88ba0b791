# The language and the warnings of every build, native and browser: C++17,
# every warning, and with VORN_WERROR (./check's builds) warnings as errors.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra)
option(VORN_WERROR "Treat warnings as errors" OFF)
if(VORN_WERROR)
  add_compile_options(-Werror)
endif()
# The compile commands of every file, for clang-tidy (tools/tidy.sh).
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

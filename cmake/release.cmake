# What a Release build adds, as a distribution's build would: the hardening
# flags Debian's own packages are built with, from dpkg-buildflags where it
# is there (stack protector, fortified functions, format checks, full RELRO
# and immediate binding), with the optimisation and debug information left
# to the build type; and the source and build folders mapped away in
# everything the compiler writes, so that two builds in two folders make
# the same programs, byte for byte.
find_program(VORN_DPKG_BUILDFLAGS dpkg-buildflags)
if(VORN_DPKG_BUILDFLAGS)
  set(maint_options "hardening=+all")
  if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}" "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
              ${VORN_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()
# The build folder after the sources (it may lie inside them): the last
# mapping given is the first tried.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)

# GoogleTest: the system's package on Linux; for the Windows builds, built
# from the Debian source package's tree, since no MinGW binaries are packaged.

if(NOT BUILD_TESTING)
  return()
endif()

if(CMAKE_CROSSCOMPILING)
  set(OSTRELLE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
  if(NOT EXISTS ${OSTRELLE_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found at ${OSTRELLE_GOOGLETEST_SOURCE}; install googletest")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its CMake file defines the GTest::gtest and GTest::gtest_main aliases.
  # Its warnings are not ours to make errors of.
  block()
    set(CMAKE_COMPILE_WARNING_AS_ERROR OFF)
    add_subdirectory(${OSTRELLE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endblock()
  # Compiled into each 32-bit test program; the file says why.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_sources(gtest_main INTERFACE ${PROJECT_SOURCE_DIR}/tests/debugger_output_off_win32.cc)
  endif()
else()
  find_package(GTest REQUIRED)
endif()

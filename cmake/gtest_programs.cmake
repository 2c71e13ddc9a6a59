# ostrelle_add_gtest(TARGET [gtest_discover_tests options...]): registers a
# GoogleTest program with CTest.
#
# Natively and in the 64-bit Windows build every test case becomes a CTest
# test of its own, so that `ctest -R` picks one and a failure names it; the
# Windows program's cases are listed through CMAKE_CROSSCOMPILING_EMULATOR
# (Wine). Listing happens when the tests run, not when they are built, so a
# build never starts Wine.
#
# In the 32-bit Windows build, whose programs run under an emulated Wine where
# each process start costs seconds, the whole program is one test.

include(GoogleTest)

function(ostrelle_add_gtest target)
  if(CMAKE_CROSSCOMPILING AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_test(NAME ${target} COMMAND ${target})
    return()
  endif()
  # Wine's first start in a fresh prefix takes a while.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300 ${ARGN})
endfunction()

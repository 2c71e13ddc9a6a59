# ostrelle_add_gtest(TARGET [gtest_discover_tests options...]): registers a
# GoogleTest program with CTest.
#
# Natively every test case becomes a CTest test of its own, so that `ctest -R`
# picks one and a failure names it.
#
# A Windows build's programs run under Wine, where starting a process costs
# far more than a case does (under the emulated 32-bit Wine, seconds), so
# there each program is one test that runs all its cases in one start.
# GoogleTest names each case as it starts it and lists the failed ones at the
# end, so what CTest shows of a failed test (outputOnFailure in
# CMakePresets.json) names the case, even one that crashes or hangs.
# docs/testing.md says how to run one case under Wine.

include(GoogleTest)

function(ostrelle_add_gtest target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    return()
  endif()
  # Listing the cases takes a moment, but on a machine busy with other builds
  # a program can take seconds to start.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${ARGN})
endfunction()

# ostrelle_add_gtest(TARGET [THREADED_CASES PATTERN...]
#                    [gtest_discover_tests options...]): registers a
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
#
# THREADED_CASES are GoogleTest filter patterns (Suite.* or Suite.Case) of
# the cases that start threads. Their tests get the label `threads`, which
# the 32-bit stage leaves out: 32-bit Wine under qemu brings a program down
# when it starts threads of its own. Under Wine they are a second test,
# TARGET.threads. Natively one more test, TARGET.unlabelled_cases_start_no_thread,
# runs every other case as the 32-bit stage does (on one thread) with thread
# starts refused, so that a new case that starts threads fails there until
# it is listed.

include(GoogleTest)

function(ostrelle_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "THREADED_CASES")
  list(JOIN arg_THREADED_CASES ":" threaded)
  if(CMAKE_CROSSCOMPILING)
    if(threaded)
      add_test(NAME ${target} COMMAND ${target} --gtest_filter=-${threaded})
      add_test(NAME ${target}.threads COMMAND ${target} --gtest_filter=${threaded})
      set_tests_properties(${target}.threads PROPERTIES LABELS threads)
    else()
      add_test(NAME ${target} COMMAND ${target})
    endif()
    return()
  endif()
  # Listing the cases takes a moment, but on a machine busy with other builds
  # a program can take seconds to start.
  if(NOT threaded)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         ${arg_UNPARSED_ARGUMENTS})
    return()
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       TEST_FILTER -${threaded} ${arg_UNPARSED_ARGUMENTS})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       TEST_FILTER ${threaded} PROPERTIES LABELS threads
                       ${arg_UNPARSED_ARGUMENTS})
  # The sanitizers' runtimes wrap thread starts themselves and must come
  # first, so the refusal is checked in plain builds only.
  if(NOT OSTRELLE_SANITIZE)
    if(NOT TARGET ostrelle_thread_start_refused)
      add_library(ostrelle_thread_start_refused MODULE
                  ${PROJECT_SOURCE_DIR}/tests/thread_start_refused.cc)
      target_link_libraries(ostrelle_thread_start_refused PRIVATE ostrelle_build_options)
    endif()
    add_test(NAME ${target}.unlabelled_cases_start_no_thread
             COMMAND ${target} --gtest_filter=-${threaded})
    set_tests_properties(${target}.unlabelled_cases_start_no_thread PROPERTIES
      ENVIRONMENT "LD_PRELOAD=$<TARGET_FILE:ostrelle_thread_start_refused>;OSTRELLE_THREADS=1"
      TIMEOUT 900)
  endif()
endfunction()

# One 32-bit Wine session for a whole CTest run of the 32-bit test programs
# (cmake/wine_session.py): under qemu, making a Wine prefix takes minutes and
# every Wine process start 15-20 s, so the run's first test makes a fresh
# prefix, a display and one wineserver that stays up, every test runs its
# programs there, and the last test ends them (CTest fixtures: a test run
# alone gets them too). Other builds define no session and leave their tests
# as they are.

if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(OSTRELLE_WINE32_SESSION ON)
else()
  set(OSTRELLE_WINE32_SESSION OFF)
endif()

# Adds the tests that start and end the session; call once.
function(ostrelle_add_wine32_session)
  if(NOT OSTRELLE_WINE32_SESSION)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(session ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/wine_session.py 32)
  add_test(NAME wine32_session_start COMMAND ${session} start)
  add_test(NAME wine32_session_stop COMMAND ${session} stop)
  set_tests_properties(wine32_session_start PROPERTIES FIXTURES_SETUP wine32_session TIMEOUT 900)
  set_tests_properties(wine32_session_stop PROPERTIES FIXTURES_CLEANUP wine32_session)
endfunction()

# Makes every test defined so far in the calling directory run inside the
# session; call at the end of each directory's test list.
function(ostrelle_run_tests_in_wine32_session)
  if(NOT OSTRELLE_WINE32_SESSION)
    return()
  endif()
  get_property(tests DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM tests wine32_session_start wine32_session_stop)
  if(tests)
    set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED wine32_session)
  endif()
endfunction()

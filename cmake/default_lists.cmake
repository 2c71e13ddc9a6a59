# The name sets, generated at build time from the weighted names of Debian's
# python3-fake-factory: a LASTNAMES.TXT, FIRSTNAMES.TXT and FEMALEFIRSTNAMES.TXT
# per country in <build>/lists/<set>/, and the default (US) set's lists in
# <build>/lists itself, where a single set is meant. Generated, never committed.
#
# Without the package the project still configures and builds: the
# default_lists target then leaves the default build and, built by name, says
# what is missing; the tests that need the lists skip.
#
# Sets for:
#   OSTRELLE_DEFAULT_LISTS_DIR         <build>/lists
#   OSTRELLE_LIST_FILES                the file names of a set's lists
#   OSTRELLE_DEFAULT_LISTS             the default set's lists there
#   OSTRELLE_NAME_SETS                 the sets' names, each a folder there
#   OSTRELLE_NAME_SET_HELP_TEXT        the sets' names as a C string literal, as
#                                      ostrelle-cli --help lists them
#   OSTRELLE_DEFAULT_LISTS_AVAILABLE   whether the build can make them
#   OSTRELLE_DEFAULT_LISTS_MISSING     what to tell the user when it cannot

# Installs every set's lists in <destination>/<set>/. Where the build cannot
# make them, the install stops, its message beginning with `refusal`: what
# it installs would start to an error.
function(ostrelle_install_name_sets destination refusal)
  if(NOT OSTRELLE_DEFAULT_LISTS_AVAILABLE)
    install(CODE "message(FATAL_ERROR [=[${refusal} ${OSTRELLE_DEFAULT_LISTS_MISSING}]=])")
    return()
  endif()
  foreach(_set IN LISTS OSTRELLE_NAME_SETS)
    list(TRANSFORM OSTRELLE_LIST_FILES PREPEND ${OSTRELLE_DEFAULT_LISTS_DIR}/${_set}/
         OUTPUT_VARIABLE _set_lists)
    install(FILES ${_set_lists} DESTINATION ${destination}/${_set})
  endforeach()
endfunction()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(OSTRELLE_NAME_PROVIDERS_DIR /usr/lib/python3/dist-packages/faker/providers/person
    CACHE PATH "The folder of python3-fake-factory's person providers (en_US/__init__.py, ...)")

set(_make_lists ${PROJECT_SOURCE_DIR}/tools/make_default_lists.py)
set(OSTRELLE_DEFAULT_LISTS_DIR ${CMAKE_BINARY_DIR}/lists)
set(OSTRELLE_LIST_FILES LASTNAMES.TXT FIRSTNAMES.TXT FEMALEFIRSTNAMES.TXT)
list(TRANSFORM OSTRELLE_LIST_FILES PREPEND ${OSTRELLE_DEFAULT_LISTS_DIR}/
     OUTPUT_VARIABLE OSTRELLE_DEFAULT_LISTS)

# The tool is the one place that knows the sets and their sources.
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${_make_lists} --list-sources
          --providers ${OSTRELLE_NAME_PROVIDERS_DIR}
  OUTPUT_VARIABLE _set_sources
  RESULT_VARIABLE _result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "${_make_lists} --list-sources failed")
endif()
string(REPLACE "\n" ";" _set_sources "${_set_sources}")
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${_make_lists} --help-text
  OUTPUT_VARIABLE OSTRELLE_NAME_SET_HELP_TEXT
  RESULT_VARIABLE _result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "${_make_lists} --help-text failed")
endif()

set(OSTRELLE_NAME_SETS)
set(_outputs ${OSTRELLE_DEFAULT_LISTS})
set(_sources)
set(_missing_sources)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_make_lists})
foreach(_line IN LISTS _set_sources)
  string(REPLACE " " ";" _fields "${_line}")
  list(GET _fields 0 _set)
  list(GET _fields 1 _source)
  list(APPEND OSTRELLE_NAME_SETS ${_set})
  list(TRANSFORM OSTRELLE_LIST_FILES PREPEND ${OSTRELLE_DEFAULT_LISTS_DIR}/${_set}/
       OUTPUT_VARIABLE _set_lists)
  list(APPEND _outputs ${_set_lists})
  list(APPEND _sources ${_source})
  if(NOT EXISTS ${_source})
    list(APPEND _missing_sources ${_source})
  endif()
endforeach()

if(_missing_sources)
  set(OSTRELLE_DEFAULT_LISTS_AVAILABLE OFF)
  string(REPLACE ";" ", " _missing_sources "${_missing_sources}")
  string(CONCAT OSTRELLE_DEFAULT_LISTS_MISSING
    "The default name lists are made from the Debian package python3-fake-factory, "
    "which is not installed (no ${_missing_sources}). Install it with "
    "'sudo apt-get install python3-fake-factory' and configure again, or set "
    "OSTRELLE_NAME_PROVIDERS_DIR to the folder of its person providers.")
  message(WARNING "${OSTRELLE_DEFAULT_LISTS_MISSING} Everything else builds; "
    "the tests that need the default lists skip.")
  add_custom_target(default_lists
    COMMAND ${CMAKE_COMMAND} -E echo "${OSTRELLE_DEFAULT_LISTS_MISSING}"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()

set(OSTRELLE_DEFAULT_LISTS_AVAILABLE ON)
add_custom_command(
  OUTPUT ${_outputs}
  COMMAND ${Python3_EXECUTABLE} ${_make_lists}
          --providers ${OSTRELLE_NAME_PROVIDERS_DIR} ${OSTRELLE_DEFAULT_LISTS_DIR}
  DEPENDS ${_make_lists} ${_sources}
  COMMENT "Writing the name sets"
  VERBATIM)
add_custom_target(default_lists ALL DEPENDS ${_outputs})

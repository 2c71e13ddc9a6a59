# The default name lists, LASTNAMES.TXT and FIRSTNAMES.TXT, generated at build
# time into <build>/lists from the US name frequencies of Debian's
# python3-fake-factory. Generated, never committed.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_file(OSTRELLE_NAME_FREQUENCY_SOURCE __init__.py
  PATHS /usr/lib/python3/dist-packages/faker/providers/person/en_US
  DOC "The en_US person provider of python3-fake-factory"
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT OSTRELLE_NAME_FREQUENCY_SOURCE)
  message(FATAL_ERROR "The default name lists are made from the Debian package "
    "python3-fake-factory; install it (sudo apt-get install python3-fake-factory) "
    "or set OSTRELLE_NAME_FREQUENCY_SOURCE to its faker/providers/person/en_US/__init__.py")
endif()

set(OSTRELLE_DEFAULT_LISTS_DIR ${CMAKE_BINARY_DIR}/lists)
set(OSTRELLE_DEFAULT_LISTS
  ${OSTRELLE_DEFAULT_LISTS_DIR}/LASTNAMES.TXT
  ${OSTRELLE_DEFAULT_LISTS_DIR}/FIRSTNAMES.TXT)
add_custom_command(
  OUTPUT ${OSTRELLE_DEFAULT_LISTS}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/make_default_lists.py
          --provider ${OSTRELLE_NAME_FREQUENCY_SOURCE} ${OSTRELLE_DEFAULT_LISTS_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_default_lists.py ${OSTRELLE_NAME_FREQUENCY_SOURCE}
  COMMENT "Writing the default name lists"
  VERBATIM)
add_custom_target(default_lists ALL DEPENDS ${OSTRELLE_DEFAULT_LISTS})

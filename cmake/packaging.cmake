# The Windows release: Ostrelle-<version>-win32.zip with both programs, the
# default (US) name lists next to them, so that a double-click works, every
# name set in lists/<set>/, and a README for Windows users.
#   cmake --workflow --preset win32   (or cpack --preset win32 in a built tree)

install(TARGETS Ostrelle ostrelle-cli RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/README.txt DESTINATION .)
if(OSTRELLE_DEFAULT_LISTS_AVAILABLE)
  install(FILES ${OSTRELLE_DEFAULT_LISTS} DESTINATION .)
endif()
ostrelle_install_name_sets(lists "The release needs the name lists.")

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(OSTRELLE_PACKAGE_PLATFORM win32)
else()
  set(OSTRELLE_PACKAGE_PLATFORM win64)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Ostrelle)
set(CPACK_PACKAGE_VENDOR "Ostrelle")
set(CPACK_PACKAGE_FILE_NAME "Ostrelle-${PROJECT_VERSION}-${OSTRELLE_PACKAGE_PLATFORM}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)

# The Windows release: Ostrelle-<version>-win32.zip with both programs, the
# default (US) name lists next to them, so that a double-click works, every
# name set in lists/<set>/, and for Windows users a README, the licence, the
# name data's notice and the manual, as plain text.
#   cmake --workflow --preset win32   (or cpack --preset win32 in a built tree)

install(TARGETS Ostrelle ostrelle-cli RUNTIME DESTINATION .)
# The texts for Windows users with CR LF line ends, as Notepad before
# Windows 10 needs them; .txt, so that a double-click opens them.
foreach(_text IN ITEMS packaging/README.txt LICENSE DATA-NOTICE)
  get_filename_component(_name ${_text} NAME_WE)
  configure_file(${PROJECT_SOURCE_DIR}/${_text} ${CMAKE_BINARY_DIR}/release-texts/${_name}.txt
                 @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/release-texts/${_name}.txt DESTINATION .)
endforeach()

# The manual as plain text with CR LF line ends, for Windows users, who have
# no man: written by write_manual_page, built for the build machine in a tree
# of its own, since this build's programs run only under Wine.
include(ExternalProject)
set(_host_tools ${CMAKE_BINARY_DIR}/host-tools)
ExternalProject_Add(host_manual_writer
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${_host_tools}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DOSTRELLE_HOST_TOOLS_ONLY=ON -DBUILD_TESTING=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${_host_tools} --target write_manual_page
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${_host_tools}/cli/write_manual_page)
set(OSTRELLE_MANUAL_TEXT ${CMAKE_BINARY_DIR}/ostrelle-cli-manual.txt)
add_custom_command(
  OUTPUT ${OSTRELLE_MANUAL_TEXT}
  COMMAND ${_host_tools}/cli/write_manual_page --text ${OSTRELLE_MANUAL_TEXT}
  DEPENDS host_manual_writer ${_host_tools}/cli/write_manual_page
  COMMENT "Writing the plain-text manual ostrelle-cli-manual.txt"
  VERBATIM)
add_custom_target(manual_text ALL DEPENDS ${OSTRELLE_MANUAL_TEXT})
install(FILES ${OSTRELLE_MANUAL_TEXT} DESTINATION .)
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

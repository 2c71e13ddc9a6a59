# `cmake --install <build> --prefix P` on Linux: the program in P/bin, its
# manual page in P/share/man/man1, the name sets in
# P/share/ostrelle/lists/<set>/, and the licence and the name data's notice
# in P/share/doc/ostrelle/. The paths are fixed rather than taken from
# GNUInstallDirs: --set finds the sets at ../share/ostrelle/lists from the
# program's own folder (cli/options/name_sets.h), so the two must not move apart.

install(TARGETS ostrelle-cli RUNTIME DESTINATION bin)
install(FILES ${OSTRELLE_MANUAL_PAGE} DESTINATION share/man/man1)
ostrelle_install_name_sets(share/ostrelle/lists "The install needs the name lists.")
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/DATA-NOTICE
        DESTINATION share/doc/ostrelle)

# The library: its headers in P/include/ostrelle, the shared library (with
# its soname link) and the static one in P/lib, its CMake package in
# P/lib/cmake/Ostrelle and its pkg-config file in P/lib/pkgconfig. The
# Python module installs itself (python/CMakeLists.txt).
install(FILES ${PROJECT_SOURCE_DIR}/include/ostrelle/ostrelle.h
              ${PROJECT_BINARY_DIR}/library/public/ostrelle/library_version.h
        DESTINATION include/ostrelle)
install(TARGETS ostrelle ostrelle_static LIBRARY DESTINATION lib ARCHIVE DESTINATION lib)

include(CMakePackageConfigHelpers)
set(_package_files ${PROJECT_BINARY_DIR}/package)
configure_file(${PROJECT_SOURCE_DIR}/cmake/OstrelleConfig.cmake.in
               ${_package_files}/OstrelleConfig.cmake @ONLY)
write_basic_package_version_file(${_package_files}/OstrelleConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${_package_files}/OstrelleConfig.cmake ${_package_files}/OstrelleConfigVersion.cmake
        DESTINATION lib/cmake/Ostrelle)
configure_file(${PROJECT_SOURCE_DIR}/cmake/ostrelle.pc.in ${_package_files}/ostrelle.pc @ONLY)
install(FILES ${_package_files}/ostrelle.pc DESTINATION lib/pkgconfig)

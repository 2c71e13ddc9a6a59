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

# The 1990 census name lists, which tests and benchmarks read where they lie
# and never copy. One setting serves both, with or without tests; the
# benchmark scripts read it from the build's cache. Whatever needs the lists
# skips, saying so, where the folder is absent.
set(OSTRELLE_CENSUS_DIR "${PROJECT_SOURCE_DIR}/../shared/data/census-1990"
    CACHE PATH "Folder holding the 1990 census name lists")

# Sanitizer builds: the `asan` preset instruments every target of ours with
# AddressSanitizer and UndefinedBehaviorSanitizer, the `tsan` preset with
# ThreadSanitizer, the `fuzz` preset does the same as `asan` for libFuzzer
# targets, and the `memcheck` preset builds a plain ostrelle-cli that
# valgrind can follow into the C library.

set(OSTRELLE_SANITIZE "" CACHE STRING
    "Sanitizers for every target of ours, as for -fsanitize= (e.g. address,undefined)")
option(OSTRELLE_LINK_CLI_DYNAMICALLY
       "Link ostrelle-cli against shared libraries, so that valgrind can replace malloc" OFF)
option(OSTRELLE_BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)

if(OSTRELLE_SANITIZE)
  # Stop at the first report: a finding that only prints would let a run pass.
  # ThreadSanitizer has no such flag; its test preset sets halt_on_error.
  target_compile_options(ostrelle_build_options INTERFACE
    -fsanitize=${OSTRELLE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(ostrelle_build_options INTERFACE -fsanitize=${OSTRELLE_SANITIZE})
endif()

# The C++ library's own bounds checks: an index one past the end of a string
# that has a terminator, or of a vector with room to spare, reads memory that
# is ours, so AddressSanitizer alone would let it pass. Sanitizer builds
# always have them; the mutation check asks for them in its native build.
option(OSTRELLE_LIBRARY_ASSERTIONS "Build with the C++ library's bounds checks" OFF)
if(OSTRELLE_SANITIZE OR OSTRELLE_LIBRARY_ASSERTIONS)
  target_compile_definitions(ostrelle_build_options INTERFACE _GLIBCXX_ASSERTIONS)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # With them, GCC 12 warns of overlapping copies inside std::string that
    # cannot happen.
    target_compile_options(ostrelle_build_options INTERFACE -Wno-restrict)
  endif()
endif()

if(OSTRELLE_BUILD_FUZZERS)
  # The code under test gets libFuzzer's coverage hooks; only the fuzz targets
  # link its main().
  target_compile_options(ostrelle_build_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Settings every target of ours links: the language level, the warnings,
# exact single-precision steps on 32-bit x86, and where programs are linked
# statically. That warnings are errors is CMAKE_COMPILE_WARNING_AS_ERROR's, in
# the top CMakeLists.txt.

add_library(ostrelle_build_options INTERFACE)
target_compile_features(ostrelle_build_options INTERFACE cxx_std_17)
target_compile_options(ostrelle_build_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

# x87 arithmetic would keep extra bits in single-precision intermediates and
# change slot counts; SSE rounds each step to single precision.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
  target_compile_options(ostrelle_build_options INTERFACE -msse2 -mfpmath=sse)
endif()

# The Windows headers then declare only what Windows NT 4.0 and 95 export
# (version 4.0; Windows 98 exports all of it too), the oldest Windows the
# programs we ship load on, so a call to anything newer fails to compile
# rather than to load. What only newer Windows have is looked up or chosen
# at run time (InitCommonControlsEx, the system's random bytes, the save
# dialog's longer OPENFILENAMEA, which these headers declare at any version)
# and needs no newer declaration. The 64-bit build and the tests compile the same sources with
# the same settings.
if(WIN32)
  target_compile_definitions(ostrelle_build_options INTERFACE
    WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0400 WINVER=0x0400)
endif()

# Static linking is decided here and nowhere else. Every Windows program,
# tests included, carries its runtime, so that it runs on a clean Windows
# and under Wine without DLLs beside it. On Linux only ostrelle-cli is
# static: it then runs on any distribution, and a run starts in half the
# time, which is most of what a run costs. Builds for sanitizers and valgrind
# (sanitizers.cmake) keep it dynamic: their runtimes need shared libraries.
if(WIN32)
  target_link_options(ostrelle_build_options INTERFACE -static)
endif()

# What each program we ship needs beyond the common settings.
function(ostrelle_shipped_program target)
  if(NOT WIN32 AND NOT OSTRELLE_SANITIZE AND NOT OSTRELLE_BUILD_FUZZERS
     AND NOT OSTRELLE_LINK_CLI_DYNAMICALLY)
    # Without the C and C++ runtimes' unused sections the program is a
    # fifth smaller, and a run starts on fewer pages.
    target_link_options(${target} PRIVATE -static -Wl,--gc-sections)
  endif()
  # An object of the program itself, not of a library: the linker must meet
  # it before the C++ runtime asks for the import it replaces.
  if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/compat/fstat64_for_old_msvcrt.cc)
  endif()
endfunction()

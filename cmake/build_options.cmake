# Settings every target of ours links: the language level, warnings as
# errors, exact single-precision steps on 32-bit x86 and, for Windows, a
# runtime linked in statically so that the .exe runs on a clean Windows.

add_library(ostrelle_build_options INTERFACE)
target_compile_features(ostrelle_build_options INTERFACE cxx_std_17)
target_compile_options(ostrelle_build_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)

# x87 arithmetic would keep extra bits in single-precision intermediates and
# change slot counts; SSE rounds each step to single precision.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
  target_compile_options(ostrelle_build_options INTERFACE -msse2 -mfpmath=sse)
endif()

if(WIN32)
  target_compile_definitions(ostrelle_build_options INTERFACE
    WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  target_link_options(ostrelle_build_options INTERFACE -static)
endif()

# Which of MinGW-w64's two GCC runtimes a Windows build links, set by the
# preset as OSTRELLE_MINGW_THREAD_MODEL:
#   win32  the programs we ship. Their runtime calls only what Windows 98 and
#          NT 4.0 export.
#   posix  the test programs. GoogleTest needs std::mutex, which only this
#          runtime has; it brings libwinpthread, which imports functions of
#          Vista and later, so no shipped program may use it.
if(NOT OSTRELLE_MINGW_THREAD_MODEL)
  set(OSTRELLE_MINGW_THREAD_MODEL win32)
endif()
if(NOT OSTRELLE_MINGW_THREAD_MODEL MATCHES "^(win32|posix)$")
  message(FATAL_ERROR "OSTRELLE_MINGW_THREAD_MODEL is win32 or posix, not '${OSTRELLE_MINGW_THREAD_MODEL}'")
endif()
# try_compile projects read the toolchain again and must pick the same compiler.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSTRELLE_MINGW_THREAD_MODEL)

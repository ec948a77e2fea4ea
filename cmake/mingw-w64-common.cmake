# Cross-compiling for Windows with Debian's MinGW-w64 compilers (packages
# mingw-w64 / g++-mingw-w64-*). Included by mingw-w64-x86_64.cmake and
# mingw-w64-i686.cmake, which set TOLKA_MINGW_TRIPLE first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TOLKA_MINGW_PROCESSOR})

# The -posix variants: their std::thread runs on winpthread; the -win32
# variants of GCC 12 have no std::thread.
set(CMAKE_C_COMPILER ${TOLKA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLKA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLKA_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOLKA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run without DLLs beside them: the compiler's runtime and
# winpthread are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

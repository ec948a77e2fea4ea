# 32-bit Windows (x86) with Debian's MinGW-w64 cross compilers.
set(TOLKA_MINGW_TRIPLE i686-w64-mingw32)
set(TOLKA_MINGW_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

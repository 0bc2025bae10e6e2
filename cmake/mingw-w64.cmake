# Cross-builds for 64-bit Windows with Debian's mingw-w64, in its POSIX
# threads variant, which std::thread needs. Used by scripts/qt-windows for
# Qt, and by windows_build in scripts/windows-env for the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Besides the toolchain's own, any given on the command line (a Qt for Windows).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C++ runtime stays in its DLLs (libstdc++-6, libgcc_s_seh-1,
# libwinpthread-1), shared by the program and Qt's DLLs, which are built with
# this same toolchain and ship beside them.

# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's MinGW-w64 and the Qt that scripts/qt-windows
# builds once and caches:
#
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH="$(scripts/qt-windows)" -DQT_HOST_PATH=/usr
#
# QT_HOST_PATH: a Qt built for Windows cannot run its own moc, rcc and uic here, so its CMake
# packages take them from the host's Qt of the same version (Debian's qt6-base-dev-tools
# under /usr). Pass it on the command line as above, or as the environment variable
# QT_HOST_PATH=/usr on the first configure; without either, Qt falls back to the /usr it
# was built against.
#
# CMAKE_CROSSCOMPILING_EMULATOR is left unset: Wine may not be installed. Where it is, pass
# -DCMAKE_CROSSCOMPILING_EMULATOR=wine so that CTest runs the test programs through it.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
# The posix thread model: std::thread and std::mutex, which the win32 model lacks in GCC 12,
# and the model Qt for Windows was built with.
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

# Headers, libraries and packages come from the MinGW tree and from the Qt prefix, never
# from the host's /usr; programs (moc, rcc, uic, the host's tools) come from the host.
# The prefixes in CMAKE_PREFIX_PATH, given as a variable or in the environment, are roots
# too, else find_package would look for Qt below /usr/x86_64-w64-mingw32 only.
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw} ${CMAKE_PREFIX_PATH})
if(DEFINED ENV{CMAKE_PREFIX_PATH})
  string(REPLACE ":" ";" _env_prefixes "$ENV{CMAKE_PREFIX_PATH}")
  list(APPEND CMAKE_FIND_ROOT_PATH ${_env_prefixes})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt is static, and so are the C and C++ runtimes and winpthreads: the .exe then starts
# without any DLL beside it, under Wine as on Windows. -static-libgcc -static-libstdc++
# alone still leave libwinpthread-1.dll behind.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

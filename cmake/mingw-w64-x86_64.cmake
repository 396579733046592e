# SPDX-License-Identifier: MIT
# Cross build of the Qt-free platform layer for 64-bit Windows; tests run under wine.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Static runtime: wine has no libstdc++-6.dll, and a program missing it dies silently.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-emulator.sh)

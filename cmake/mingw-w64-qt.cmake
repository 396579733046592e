# SPDX-License-Identifier: MIT
# Cross build of the whole program against Qt for Windows (chained from Qt's own toolchain
# file); the programs and tests run under wine.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-emulator.sh)

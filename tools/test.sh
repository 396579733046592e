#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything and runs every test. Exits non-zero on any failure.
set -eu
cd "$(dirname "$0")/.."

echo "== every source, script and build file names its licence"
tools/spdx.sh --check

tools/deps.sh test
# Compiled objects are kept between runs, so that a second run compiles only what changed. Paths
# count relative to the checkout, so that a fresh clone of the same sources finds them too.
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
CCACHE_BASEDIR=$(pwd)
export CCACHE_BASEDIR CCACHE_NOHASHDIR=true
# The tests take the platform from here (and the test presets), never from their own settings.
export QT_QPA_PLATFORM=offscreen

echo "== native build and tests"
cmake --preset default -DZAPRION_ALL_TESTS=ON >/dev/null
cmake --build --preset default
ctest --preset default --timeout 600

echo "== clang-tidy over the program's sources: no findings"
run-clang-tidy-14 -p build -quiet "$(pwd)/src/" >build/clang-tidy.log 2>&1 ||
    { grep -E 'warning:|error:' build/clang-tidy.log; exit 1; }

echo "== the GUI tests again on a real X server with a window manager (Xvfb + openbox)"
tools/test-openbox.sh build

echo "== Wayland smoke run under weston"
tools/wayland-smoke.sh build/src/app/zaprion

echo "== the whole suite under address and undefined-behaviour sanitizers"
cmake --preset asan -DZAPRION_ALL_TESTS=ON >/dev/null
cmake --build --preset asan
# The benchmarks measure the optimised build; their smoke runs are left to the native run.
ctest --preset asan --timeout 900 -LE bench

echo "== the Windows platform layer, cross-built with mingw-w64 and run under wine"
tools/test-win32.sh

echo "== the Windows program, built against Qt for Windows from Debian's sources, under wine"
# The first run on a machine builds Qt for Windows into its cache (tools/qt-windows.sh).
tools/test-windows.sh

echo "== fuzzing the readers of untrusted bytes, 30 s a target"
tools/fuzz.sh 30

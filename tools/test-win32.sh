#!/bin/sh
# SPDX-License-Identifier: MIT
# Cross-compiles the platform layer, the launcher logic and their tests for 64-bit Windows
# with mingw-w64 and runs the tests under wine, headless. Exits non-zero on any failure.
# Usage: tools/test-win32.sh [build folder, default build-win32]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-win32}

"$root/tools/deps.sh" test

# wine finds its server socket under TMPDIR: one value for the whole run.
export TMPDIR="${TMPDIR:-/tmp}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure

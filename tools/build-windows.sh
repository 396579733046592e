#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Windows program from these sources against Qt for Windows (tools/qt-windows.sh,
# built first when its cache is missing), with its tests, and what a Windows player downloads,
# into dist/: the portable zip and the installer.
# Usage: tools/build-windows.sh [build folder, default build-windows]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-windows}

"$root/tools/deps.sh" windows
qt=$("$root/tools/qt-windows.sh" | tail -n 1)

echo "== the Windows program and its tests, against Qt for Windows in $qt"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-qt.cmake" \
    -DZAPRION_WINDOWS_PROGRAM=ON -DZAPRION_INSTALL_BINDIR=. >"$build.configure.log" 2>&1 || {
    cat "$build.configure.log" >&2
    exit 1
}
rm -f "$build.configure.log"
cmake --build "$build"

version=$(cat "$build/zaprion-version.txt")
name="zaprion-$version"
stage="$build/stage"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage/installed/$name" >/dev/null
x86_64-w64-mingw32-strip --strip-unneeded "$stage/installed/$name"/*.exe "$stage/installed/$name"/*.dll \
    "$stage/installed/$name"/*/*.dll

mkdir -p "$root/dist"
zip="$root/dist/$name-windows-x64.zip"
setup="$root/dist/$name-setup.exe"
rm -f "$zip" "$setup"

# The zip: the same folder with the portable marker, so its files stay beside the program.
mkdir -p "$stage/portable"
cp -a "$stage/installed/$name" "$stage/portable/$name"
cmake --install "$build" --prefix "$stage/portable/$name" --component portable >/dev/null
(cd "$stage/portable" && cmake -E tar cf "$zip" --format=zip "$name")

makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage/installed/$name" \
    -DICON="$root/resources/rendered/zaprion.ico" -DOUTFILE="$setup" \
    "$root/packaging/zaprion.nsi"

for artefact in "$zip" "$setup"; do
    echo "$(du -k "$artefact" | cut -f1) kB  $artefact"
done

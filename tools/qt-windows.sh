#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds Qt for 64-bit Windows from Debian's own source packages of the Qt base and SQLite that
# this machine runs, with Debian's mingw-w64, into a cache folder outside the checkout, once.
# Prints the cache folder (a Qt prefix) on its last line. Two runs at once: one builds, the
# other waits for it.
# Usage: tools/qt-windows.sh            ZAPRION_CACHE overrides the cache's parent folder
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/deps.sh" windows >&2

say() { echo "qt-windows: $*" >&2; }
die() { say "$*"; exit 1; }

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
sqlite_version=$(dpkg-query -W -f='${Version}' libsqlite3-0)
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)

# Only what the program uses: Core, Gui, Widgets, SQL with SQLite, Test; the Windows platform
# and style plugins. Bundled zlib, PCRE2, libpng, HarfBuzz and FreeType are in the tarball;
# SQLite and the tablet header are not.
qt_options="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF
 -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF
 -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF
 -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON
 -DFEATURE_system_sqlite=ON -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF
 -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF -DFEATURE_system_zlib=OFF
 -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
 -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
 -DFEATURE_vulkan=OFF -DFEATURE_accessibility=ON"
# Raise when the steps below change in a way the options do not show.
recipe=1

key=$(printf '%s\n' "$qt_version" "$sqlite_version" "$compiler" "$qt_options" "$recipe" |
    sha256sum | cut -c1-10)
clean() { printf '%s' "$1" | tr -c 'A-Za-z0-9.+-' '_'; }
cache=${ZAPRION_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zaprion}
prefix="$cache/qt-$(clean "$qt_version")-sqlite-$(clean "$sqlite_version")-mingw-$compiler-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
mkdir -p "$cache"
exec 9>"$cache/qt-windows.lock"
if ! flock -n 9; then
    say "another run is building Qt for Windows; waiting for it"
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# Every step builds under a temporary folder; the prefix appears only once it is whole.
# What a killed run left is not taken for anything: it is removed under the lock.
rm -rf "$cache"/.build.* 2>/dev/null || true
work=$(mktemp -d "$cache/.build.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
started=$(date +%s)

say "fetching the source packages qt6-base $qt_version and sqlite3 $sqlite_version"
# A private apt setup: deb-src entries for the Debian archives this machine already uses, its
# own lists folder, so the machine's apt configuration and lists stay as they are.
apt="$work/apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    sort -u | while read -r uri release component; do
        host=$(printf '%s' "$uri" | sed -e 's|^[a-z]*://||' -e 's|/$||' -e 's|/|_|g')
        grep -qs '^Origin: Debian' /var/lib/apt/lists/"${host}"_dists_"${release}"_InRelease ||
            continue
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release $component"
    done >"$apt/sources.list"
[ -s "$apt/sources.list" ] || die "no Debian archive among this machine's apt sources"
aptopts="-o Dir::Etc::SourceList=$apt/sources.list -o Dir::Etc::SourceParts=$apt/parts
 -o Dir::State::Lists=$apt/lists -o Dir::Cache=$apt/cache -o APT::Sandbox::User=root"
# shellcheck disable=SC2086
apt-get $aptopts update -qq >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log" >&2
    die "the Debian source lists could not be fetched"
}
mkdir -p "$work/src"
for pkg in "qt6-base=$qt_version" "sqlite3=$sqlite_version"; do
    # apt verifies every file against the signed lists before unpacking it.
    # shellcheck disable=SC2086
    (cd "$work/src" && apt-get $aptopts source -qq "$pkg") >"$work/fetch.log" 2>&1 || {
        tail -n 5 "$work/fetch.log" >&2
        die "the source package $pkg could not be fetched or did not verify"
    }
done
qtsrc=$(find "$work/src" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
sqlsrc=$(find "$work/src" -maxdepth 1 -type d -name 'sqlite3-*' | head -n 1)
[ -n "$qtsrc" ] && [ -n "$sqlsrc" ] || die "the source packages did not unpack"

stage="$work/prefix"
mkdir -p "$stage/lib" "$stage/include" "$stage/bin" "$stage/licenses"

say "building SQLite for Windows"
# The amalgamation is generated on this machine (it needs tclsh), then cross-compiled.
mkdir -p "$work/sqlite-host"
(cd "$work/sqlite-host" && "$sqlsrc/configure" --disable-tcl >configure.log 2>&1 &&
    make -s sqlite3.c >make.log 2>&1) || die "the SQLite amalgamation could not be generated"
x86_64-w64-mingw32-gcc-posix -O2 -c "$work/sqlite-host/sqlite3.c" -o "$work/sqlite3.o" \
    -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_FOREIGN_KEYS=0 -DSQLITE_DQS=0
x86_64-w64-mingw32-ar rcs "$stage/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$work/sqlite-host/sqlite3.h" "$work/sqlite-host/sqlite3ext.h" "$stage/include/"
sed -n '/^The author disclaims/,/^$/p' "$sqlsrc/debian/copyright" >"$stage/licenses/SQLite.txt"
[ -s "$stage/licenses/SQLite.txt" ] ||
    echo "SQLite is in the public domain: https://www.sqlite.org/copyright.html" \
        >"$stage/licenses/SQLite.txt"

say "configuring the Qt base for Windows"
cat >"$work/toolchain.cmake" <<EOF
include($root/cmake/mingw-w64-common.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH $stage)
EOF
# shellcheck disable=SC2086
cmake -S "$qtsrc" -B "$work/qt-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$stage" -DSQLite3_INCLUDE_DIR="$stage/include" \
    -DSQLite3_LIBRARY="$stage/lib/libsqlite3.a" $qt_options >"$work/qt-configure.log" 2>&1 || {
    tail -n 30 "$work/qt-configure.log" >&2
    die "the Qt base did not configure for Windows"
}
say "building the Qt base for Windows: about 1,100 steps, the longest part of a first run"
cmake --build "$work/qt-build" >"$work/qt-build.log" 2>&1 || {
    grep -B2 -A12 'FAILED:' "$work/qt-build.log" | head -n 60 >&2
    die "the Qt base did not build for Windows"
}
cmake --install "$work/qt-build" >"$work/qt-install.log" 2>&1 || {
    tail -n 20 "$work/qt-install.log" >&2
    die "the Qt base did not install"
}
cp "$qtsrc/LICENSES/LGPL-3.0-only.txt" "$stage/licenses/Qt-LGPL-3.0-only.txt" 2>/dev/null ||
    cp "$qtsrc/LICENSE.LGPL3" "$stage/licenses/Qt-LGPL-3.0-only.txt"
cp "$qtsrc/LICENSES/GPL-3.0-only.txt" "$stage/licenses/Qt-GPL-3.0-only.txt" 2>/dev/null ||
    cp "$qtsrc/LICENSE.GPL3" "$stage/licenses/Qt-GPL-3.0-only.txt" 2>/dev/null || true
printf '%s\n' "qt6-base $qt_version" "sqlite3 $sqlite_version" "mingw-w64 g++ $compiler" \
    "$qt_options" >"$stage/zaprion-cache.txt"
touch "$stage/.complete"
mv "$stage" "$prefix"
say "Qt for Windows built in $(( ($(date +%s) - started) / 60 )) minutes"
echo "$prefix"

#!/bin/sh
# SPDX-License-Identifier: MIT
# An installed copy, run by root from a read-only installation folder (a test-only prefix
# standing in for /usr): it writes nothing there and keeps the best times in the per-user data
# folder; a relative XDG_DATA_HOME is ignored; SIGTERM ends it with status 0.
# Usage: installed-run.sh <build folder>
set -eu
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
if [ -e "$prefix/games/zaprion.portable" ]; then
    echo "FAIL: zaprion.portable was installed"
    exit 1
fi
chmod -R a-w "$prefix"
listing() { find "$prefix" -printf '%p %s %T@\n' | sort; }
listing >"$work/before"
echo "running as uid $(id -u)"

# Runs the installed program until its data folder holds the file, then sends SIGTERM.
run() {
    file=$1
    shift
    (cd "$work" && exec env -i PATH="$PATH" QT_QPA_PLATFORM=offscreen "$@" "$prefix/games/zaprion") &
    pid=$!
    n=0
    while [ ! -s "$file" ] && [ $n -lt 200 ]; do
        sleep 0.05
        n=$((n + 1))
    done
    kill -TERM $pid
    status=0
    wait $pid || status=$?
    if [ $status -ne 0 ]; then
        echo "FAIL: SIGTERM ended it with status $status"
        exit 1
    fi
    size=$(stat -c %s "$file" 2>/dev/null || echo none)
    if [ "$size" != 220 ]; then
        echo "FAIL: $file holds $size bytes, not the 220 of the defaults"
        exit 1
    fi
}

mkdir "$work/home"
run "$work/home/.local/share/zaprion/HiTable.dat" HOME="$work/home"
mkdir "$work/xdg"
run "$work/xdg/zaprion/HiTable.dat" HOME="$work/home" XDG_DATA_HOME="$work/xdg"
rm -r "$work/home/.local"
run "$work/home/.local/share/zaprion/HiTable.dat" HOME="$work/home" XDG_DATA_HOME=relative/data
if [ -e "$work/relative" ]; then
    echo "FAIL: a relative XDG_DATA_HOME was used"
    exit 1
fi

listing >"$work/after"
if ! cmp -s "$work/before" "$work/after"; then
    echo "FAIL: the installation folder changed:"
    diff "$work/before" "$work/after" || true
    exit 1
fi
echo "PASS: nothing written into $prefix; the best times went to the data folders"

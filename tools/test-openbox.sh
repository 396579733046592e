#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the GUI tests (ctest label "gui") of a build on a private X server with openbox, a real
# window manager: frames, placement, moves and maximising as players have them.
# Usage: tools/test-openbox.sh [build dir] [ctest options, such as -R NAME]   (default build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
[ $# -eq 0 ] || shift
scratch=$(mktemp -d)
xvfb_pid="" wm_pid=""
cleanup() {
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

. "$root/tools/xvfb.sh"
start_private_xvfb 1280x1024x24 "$scratch/xvfb.log"
mkdir -p "$scratch/runtime"
chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime
HOME=$scratch openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    i=$((i + 1))
    [ $i -lt 100 ] || { cat "$scratch/openbox.log" >&2; echo "openbox did not start" >&2; exit 1; }
    sleep 0.1
done
QT_QPA_PLATFORM=xcb ctest --test-dir "$build" -L gui --output-on-failure --timeout 300 "$@"

#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the GUI tests (ctest label "gui") of a build on a private X server with openbox, a real
# window manager: frames, placement, moves and maximising as players have them.
# Usage: tools/test-openbox.sh [build dir] [ctest options, such as -R NAME]   (default build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
[ $# -eq 0 ] || shift

. "$root/tools/xvfb.sh"
private_scratch
start_private_xvfb 1280x1024x24
HOME=$scratch openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
end_at_exit $!
wait_until 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    { cat "$scratch/openbox.log" >&2; echo "openbox did not start" >&2; exit 1; }
QT_QPA_PLATFORM=xcb ctest --test-dir "$build" -L gui --output-on-failure --timeout 300 "$@"

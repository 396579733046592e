#!/bin/sh
# SPDX-License-Identifier: MIT
# The display taken away while a new best time's name is being typed: the X server (x11) or
# the Wayland compositor (wayland) is killed from here. The name as typed must be in
# HiTable.dat afterwards, the game must end with its own status 3 (1 says that no display was
# found at start), and the history must hold the game with that place.
# Usage: display-loss.sh <build folder> x11|wayland
set -eu
build=$(cd "$1" && pwd)
backend=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/xvfb.sh"
private_scratch
fail() {
    echo "FAIL ($backend): $*" >&2
    echo "--- program stderr" >&2
    cat "$scratch/stderr" >&2 || true
    exit 1
}

start_private_xvfb 1280x1024x24
end_at_exit "$xvfb_pid"
mkdir -p "$scratch/bin" "$scratch/home"
export HOME=$scratch/home
cp "$build/src/app/zaprion" "$scratch/bin/zaprion"
# A portable copy: its files beside it.
touch "$scratch/bin/zaprion.portable"
if [ "$backend" = wayland ]; then
    socket=zaprion-loss
    weston --backend=x11-backend.so --socket=$socket --width=1024 --height=768 --idle-time=0 \
        --no-config >"$scratch/weston.log" 2>&1 &
    display_pid=$!
    end_at_exit "$display_pid"
    wait_until '[ -S "$XDG_RUNTIME_DIR/$socket" ]' || fail "weston did not start"
    output=""
    wait_until 'output=$(sed -n "s/.*x11 output .*window id \([0-9]*\).*/\1/p" "$scratch/weston.log"); [ -n "$output" ]' ||
        fail "no weston window"
    # Keys go to the focused X window: weston's output window.
    xdotool windowfocus --sync "$output"
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket "$scratch/bin/zaprion" 2>"$scratch/stderr" &
else
    display_pid=$xvfb_pid
    QT_QPA_PLATFORM=xcb "$scratch/bin/zaprion" 2>"$scratch/stderr" &
fi
game_pid=$!
end_at_exit "$game_pid"
times=$scratch/bin/HiTable.dat
wait_until '[ -s "$times" ]' 30 || fail "the program did not start"
if [ "$backend" = x11 ]; then
    wait_until 'xdotool search --onlyvisible --name "^Zaprion$" >/dev/null' 30 || fail "no window"
    xdotool search --onlyvisible --name '^Zaprion$' | head -n 1 >"$scratch/window"
    xdotool windowfocus --sync "$(cat "$scratch/window")" || true
fi
sleep 2
# A game: start, wait past the longest random wait, stop: the time takes first place.
xdotool key space
sleep 1.6
xdotool key space
sleep 1.5
xdotool type --delay 60 Second
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the program ended before the display was taken away"

kill -9 "$display_pid"
status=0
wait "$game_pid" || status=$?
forget_pid "$game_pid"
[ "$status" -eq 3 ] || fail "exit status $status, not 3"
"$build/tests/robustness/hisaver" --show "$scratch/bin" >"$scratch/table" ||
    fail "HiTable.dat cannot be read"
head -n 1 "$scratch/table" | grep -q '^Second ' || {
    cat "$scratch/table" >&2
    fail "the name typed is not in first place"
}
places=$(sed -n 's/^game [0-9]* \([0-9]*\)$/\1/p' "$scratch/table")
[ "$places" = 1 ] || fail "the history holds places '$places', not the game in first place"
echo "display loss ($backend): the name typed was saved, the game recorded, status 3"

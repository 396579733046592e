#!/bin/sh
# SPDX-License-Identifier: MIT
# The display taken away while a new best time's name is being typed, while the Hall of Fame
# then shows, or while Statistics is open: the X server (x11) or the Wayland compositor
# (wayland) is killed from here. The name as typed must be in HiTable.dat afterwards, the game
# must end with its own status 3 (1 says that no display was found at start), and the history
# must hold the game with that place.
# Usage: display-loss.sh <build folder> x11|wayland [name|halloffame|statistics]
set -eu
build=$(cd "$1" && pwd)
backend=$2
during=${3:-name}
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/xvfb.sh"
private_scratch
fail() {
    echo "FAIL ($backend, $during): $*" >&2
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
# On X11 the window is seen through the server; under weston only the compositor's own window is.
shows() {
    [ "$backend" = x11 ] || return 0
    wait_until "xdotool search --onlyvisible --name '^$1\$' >/dev/null" 10 || {
        for w in $(xdotool search --onlyvisible --name "."); do xdotool getwindowname "$w"; done >&2
        fail "no $1 window"
    }
}
case $during in
halloffame)
    # The name saved with the O.K button, the Hall of Fame shows it.
    xdotool key Tab space
    sleep 1.5
    shows "Hall of Fame"
    ;;
statistics)
    # The name saved, the Hall of Fame closed, then Zaprion > Statistics... from the keyboard.
    xdotool key Tab space
    sleep 1.5
    xdotool key Escape
    sleep 1
    # With no window manager, nothing gives the main window the keyboard back.
    [ "$backend" != x11 ] || xdotool windowfocus --sync "$(cat "$scratch/window")" || true
    xdotool key F10
    sleep 0.5
    xdotool key Down
    sleep 0.5
    xdotool key Down
    sleep 0.5
    xdotool key Return
    sleep 2
    shows Statistics
    ;;
esac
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
echo "display loss ($backend, $during): the name typed was saved, the game recorded, status 3"

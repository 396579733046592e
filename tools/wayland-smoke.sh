#!/bin/sh
# SPDX-License-Identifier: MIT
# Wayland smoke run: the program under weston (its X11 backend inside a private Xvfb, which
# gives it a seat, so xdotool's keys reach Wayland clients). It starts, plays one game with the
# keyboard through the name entry and the Hall of Fame, opens and closes How to Play, About and
# its System Information message,
# exits with the Exit button, and prints nothing on stderr. Then, from the same build, a real
# game in tests/ui/tst_presentation must start its count at the moment weston presented green.
# Usage: tools/wayland-smoke.sh [program]   (default build/src/app/zaprion)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/src/app/zaprion}")
. "$root/tools/xvfb.sh"
private_scratch
fail() {
    echo "wayland smoke: $*" >&2
    echo "--- program stderr" >&2; cat "$scratch/stderr" >&2 || true
    echo "--- weston log" >&2; tail -n 20 "$scratch/weston.log" >&2 || true
    exit 1
}

start_private_xvfb 1280x1024x24
mkdir -p "$scratch/bin" "$scratch/home"
export HOME=$scratch/home
socket=zaprion-smoke
weston --backend=x11-backend.so --socket=$socket --width=1024 --height=768 --idle-time=0 \
    --no-config >"$scratch/weston.log" 2>&1 &
end_at_exit $!
wait_until '[ -S "$XDG_RUNTIME_DIR/$socket" ]' || fail "weston did not start"
# Keys go to the focused X window: weston's output window.
output=""
wait_until 'output=$(sed -n "s/.*x11 output .*window id \([0-9]*\).*/\1/p" "$scratch/weston.log"); [ -n "$output" ]' ||
    fail "no weston window"
xdotool windowfocus --sync "$output"

# A copy in a folder of its own, so its best-times file lands there.
cp "$program" "$scratch/bin/zaprion"
# The marker of a portable copy keeps its files beside it.
touch "$scratch/bin/zaprion.portable"
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket "$scratch/bin/zaprion" 2>"$scratch/stderr" &
game_pid=$!
end_at_exit "$game_pid"
times=$scratch/bin/HiTable.dat
wait_until '[ -s "$times" ]' || fail "the program did not start (no best-times file)"
sleep 3  # mapped and focused
before=$(md5sum <"$times")

key() {
    if ! kill -0 "$game_pid" 2>/dev/null; then
        status=0
        wait "$game_pid" || status=$?
        forget_pid "$game_pid"
        fail "the program ended (status $status) before: $*"
    fi
    xdotool key --delay 150 "$@"
    sleep 1
}
# One game: start, wait past the longest random wait, stop; the time takes first place.
key space
sleep 1.6
key space
# Name entry: type a name, Tab to OK, press it; then the Hall of Fame: Tab to O.K, press it.
sleep 1
xdotool type --delay 80 Smoke
key Tab space
key Tab space
wait_until '[ "$(md5sum <"$times")" != "$before" ]' || fail "the game's time was not recorded"
# How to Play (three Tabs from the target), closed by its O.K (a Tab from the text).
key Tab Tab Tab space
key Tab space
# About (one Tab on), its System Info message (Alt+S; Enter closes it), then its O.K.
key Tab space
key alt+s
key Return
key space
# Back over How to Play to Exit.
key shift+Tab shift+Tab space
wait_until '! kill -0 "$game_pid" 2>/dev/null' || fail "Exit did not end the program"
status=0
wait "$game_pid" || status=$?
forget_pid "$game_pid"
[ "$status" -eq 0 ] || fail "exit status $status"
[ ! -s "$scratch/stderr" ] || fail "the program wrote on stderr"
echo "wayland smoke: started, played a recorded game, opened and closed every dialog, exited cleanly"

build=$(cd "$(dirname "$program")/../.." && pwd)
presentation_test=$build/tests/ui/tst_presentation
if [ -f "$build/CMakeCache.txt" ]; then
    [ -x "$presentation_test" ] || fail "$presentation_test is not built"
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket timeout 120 "$presentation_test" \
        >"$scratch/presentation.log" 2>&1 || {
        cat "$scratch/presentation.log" >&2
        fail "the count did not start at the presented moment"
    }
    # A skip (no Wayland after all) passes too: the game must really have been played.
    grep -q '^PASS   : TestPresentation::onsetIsWhenTheWindowSystemShowedGreen' \
        "$scratch/presentation.log" || {
        cat "$scratch/presentation.log" >&2
        fail "the presented-moment test did not run"
    }
    echo "wayland smoke: a game's count started at the moment weston presented green"
else
    echo "wayland smoke: not a build tree, the presented-moment test is left out"
fi

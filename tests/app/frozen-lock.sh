#!/bin/sh
# SPDX-License-Identifier: MIT
# Another copy stopped (SIGSTOP) while it holds the best-times lock; the real program plays two
# games that each take first place, then the player closes it. Neither time may be lost: both
# wait in HiTable.dat.pending, standard error says so at the exit, and the next start, with
# the other copy gone, saves them into HiTable.dat.
# Usage: frozen-lock.sh <build folder>
set -eu
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/xvfb.sh"
private_scratch
fail() {
    echo "FAIL: $*" >&2
    for log in stderr table; do
        [ ! -s "$scratch/$log" ] || { echo "--- $log" >&2; cat "$scratch/$log" >&2; }
    done
    exit 1
}

start_private_xvfb 1280x1024x24
end_at_exit "$xvfb_pid"
mkdir -p "$scratch/bin" "$scratch/home"
export HOME=$scratch/home
cp "$build/src/app/zaprion" "$scratch/bin/zaprion"
touch "$scratch/bin/zaprion.portable"
times=$scratch/bin/HiTable.dat
lock=$times.lock

start_game() {
    QT_QPA_PLATFORM=xcb "$scratch/bin/zaprion" 2>"$scratch/stderr" &
    game_pid=$!
    end_at_exit "$game_pid"
    wait_until '[ -s "$times" ]' 30 || fail "the program did not start"
    wait_until 'xdotool search --onlyvisible --name "^Zaprion$" >/dev/null' 30 || fail "no window"
    window=$(xdotool search --onlyvisible --name '^Zaprion$' | head -n 1)
    sleep 1
}

# With no window manager, nothing gives the main window the keyboard back after a dialog.
focus_game() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# A window titled as the main window that is not it: the program's message box.
message_box() {
    xdotool search --onlyvisible --name '^Zaprion$' | grep -vx "$window" | head -n 1
}

start_game

# The other copy saves in a loop; it is stopped at a moment when it holds the lock.
"$build/tests/robustness/hisaver" --entries "$scratch/bin" 0 600000 >"$scratch/other" &
other=$!
end_at_exit "$other"
tries=0
until [ -e "$lock" ] && kill -STOP "$other" && sleep 0.05 && [ -e "$lock" ]; do
    kill -CONT "$other" 2>/dev/null || true
    tries=$((tries + 1))
    [ $tries -lt 200 ] || fail "the other copy was never caught holding the lock"
    sleep 0.01
done

# Two games; each stop takes first place, its save waits for the lock and gives up.
for name in First Second; do
    # A lock older than ten seconds counts as a hung copy's and is taken over: this one must
    # stay the stopped copy's for both games.
    touch -c "$lock"
    focus_game
    xdotool key space
    sleep 1.6
    xdotool key space
    wait_until 'xdotool search --onlyvisible --name "^Congratulations!!$" >/dev/null' 10 ||
        fail "no name entry for $name"
    sleep 0.5
    xdotool type --delay 40 "$name"
    # OK is not the default: Tab from the name to it.
    xdotool key Tab space
    # The save's wait, then the Hall of Fame; then the message that the time is kept.
    wait_until 'xdotool search --onlyvisible --name "^Hall of Fame$" >/dev/null' 10 ||
        fail "no Hall of Fame after $name"
    sleep 0.5
    xdotool key Escape
    # The message waited until the game was over; it is told once, after the first.
    if [ "$name" = First ]; then
        wait_until '[ "$(message_box)" ]' 10 || fail "the player was not told"
        xdotool windowfocus --sync "$(message_box)" 2>/dev/null || true
        xdotool key Return
        wait_until '[ -z "$(message_box)" ]' 5 || fail "the message did not close"
    fi
done

focus_game
xdotool key alt+F4 2>/dev/null || true
wait_until '! kill -0 "$game_pid" 2>/dev/null' 5 || kill "$game_pid"
wait "$game_pid" || true
forget_pid "$game_pid"
grep -q 'First' "$scratch/stderr" && grep -q 'Second' "$scratch/stderr" ||
    fail "standard error does not name both unsaved times"
"$build/tests/robustness/hisaver" --show "$scratch/bin" >"$scratch/table" || fail "no table"
grep -q '^pending First ' "$scratch/table" && grep -q '^pending Second ' "$scratch/table" ||
    fail "the times do not wait beside HiTable.dat"

# The stopped copy goes; the next start saves what waited, in the first two places.
kill -KILL "$other"
kill -CONT "$other" 2>/dev/null || true
wait "$other" 2>/dev/null || true
forget_pid "$other"
start_game
kill "$game_pid"
wait "$game_pid" || true
forget_pid "$game_pid"
"$build/tests/robustness/hisaver" --show "$scratch/bin" >"$scratch/table" || fail "no table"
head -n 2 "$scratch/table" | cut -d' ' -f1 | sort | tr '\n' ' ' | grep -qx 'First Second ' ||
    fail "the next start did not save both times in their places"
! grep -q '^pending' "$scratch/table" || fail "times still pending after they were saved"
echo "frozen lock: both times kept beside the file, told at the exit, saved at the next start"

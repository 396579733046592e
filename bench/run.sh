#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the benchmark (Release) and runs every condition: quiet, both cores loaded by
# stress-ng, and GUI-thread stalls; then CPU per phase and start-up against a minimal window.
# Usage: bench/run.sh [--quick] [--limit] [--xvfb] [--observer]
#   --quick     fewer rounds (0.1 s x10, 1 s x5, 5 s x2, 30 s x1; observer: 20 per row)
#   --limit     also one game stopped after the 32767-tick limit (adds 5.5 minutes)
#   --xvfb      CPU and start-up on a real X server (a private Xvfb, xcb platform); the CPU
#               table then counts the app plus the X server
#   --observer  instead of the rows above: an outside player (bench/observer/zaprion_player)
#               plays the real zaprion program on a private Xvfb. It watches the light through
#               the X server, presses with the mouse, Space and Enter, held 0 and 100 ms, 150-400
#               ms after it saw green, and reads the judged time from HiTable.dat after the name
#               entry. Rows: shown - floor((press sent - green seen) / 10 ms) in ticks, quiet,
#               both cores loaded, 30 ms stalls of the game process every 200-400 ms, and loaded
#               + stalls; 60 rounds per row (about 30 minutes), 20 with --quick (about 10).
#               Then, quiet, a press during "Get Ready" released after green: foul or not.
#               The player and the X server run SCHED_FIFO where allowed.
# Everything started here has a time limit.
set -eu
cd "$(dirname "$0")/.."
quick=0 limit=0 xvfb=0 observer=0
for arg in "$@"; do
    case "$arg" in
    --quick) quick=1 ;;
    --limit) limit=1 ;;
    --xvfb) xvfb=1 ;;
    --observer) observer=1 ;;
    *) echo "usage: $0 [--quick] [--limit] [--xvfb] [--observer]" >&2; exit 2 ;;
    esac
done

. tools/xvfb.sh
tools/deps.sh bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
bench=build-bench/bench/zaprion_bench
player=build-bench/bench/zaprion_player
game=build-bench/src/app/zaprion
if [ "$observer" -eq 1 ]; then
    cmake --build build-bench --target zaprion zaprion_player -- -j2
else
    cmake --build build-bench --target zaprion_bench -- -j2
fi
rounds=30,15,5,2
[ "$quick" -eq 1 ] && rounds=10,5,2,1

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
quiet_qt() { grep --line-buffered -v -e 'propagateSizeHints' -e 'XDG_RUNTIME_DIR' || true; }

stress_pid=""
xvfb_pid=""
watchdog_pid=""
scratch=""
cleanup() {
    [ -n "$stress_pid" ] && kill "$stress_pid" 2>/dev/null && wait "$stress_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    [ -n "$watchdog_pid" ] && kill "$watchdog_pid" 2>/dev/null && wait "$watchdog_pid" 2>/dev/null
    [ -n "$scratch" ] && rm -rf "$scratch"
    stress_pid="" xvfb_pid="" watchdog_pid="" scratch=""
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_stress() {
    stress-ng --cpu 2 --timeout "$1" --quiet &
    stress_pid=$!
    sleep 1
}
stop_stress() {
    kill "$stress_pid" 2>/dev/null || true
    wait "$stress_pid" 2>/dev/null || true
    stress_pid=""
}

# A private X server that goes away after $1 seconds even if this script is killed outright.
start_xvfb() {
    scratch=$(mktemp -d)
    start_private_xvfb 1280x1024x24 "$scratch/xvfb.log"
    (
        trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
        sleep "$1" &
        sleeper=$!
        wait "$sleeper"
        kill "$xvfb_pid" 2>/dev/null
    ) &
    watchdog_pid=$!
}

echo "Machine: $(nproc) cores; load at start:$(uptime | sed 's/.*load average//')"
echo

if [ "$observer" -eq 1 ]; then
    per_row=60
    [ "$quick" -eq 1 ] && per_row=20
    # Six rows of rounds of about 1.5 s each, with room for a loaded machine.
    run_limit=$((per_row * 6 * 8 + 300))
    start_xvfb $((run_limit * 4 + 600))
    # The X server stands in for the screen and the input devices, which no load slows down.
    if chrt -f -p 40 "$xvfb_pid" 2>/dev/null; then
        echo "X server: SCHED_FIFO 40"
    else
        echo "X server: normal priority (SCHED_FIFO refused)"
    fi
    met=1
    play() {
        timeout "$run_limit" "$player" --game "$game" --scratch "$scratch/play" \
            --rounds "$per_row" "$@" || met=0
    }
    play --condition quiet --header
    start_stress $((run_limit + 60))s
    play --condition loaded
    stop_stress
    play --condition stalls --stalls
    start_stress $((run_limit + 60))s
    play --condition loaded+stalls --stalls
    stop_stress
    echo
    play --condition quiet --rounds 0 --ready-press 5
    echo
    if [ "$met" -eq 1 ]; then
        echo "Goal met: median 0 and |error| <= 1 tick in every row; every press during Get Ready a foul"
    else
        echo "Goal NOT met in every row (see MISS above, and fouls for the press during Get Ready)"
    fi
    echo
    echo "Load at the end:$(uptime | sed 's/.*load average//')"
    exit 0
fi

timeout 1800 "$bench" --header --accuracy --condition quiet --rounds "$rounds" 2>&1 | quiet_qt
start_stress 900s
timeout 1800 "$bench" --accuracy --condition stress --rounds "$rounds" 2>&1 | quiet_qt
stop_stress
timeout 1800 "$bench" --accuracy --stalls --rounds "$rounds" 2>&1 | quiet_qt
[ "$limit" -eq 1 ] && timeout 900 "$bench" --limit 2>&1 | quiet_qt

if [ "$xvfb" -eq 1 ]; then
    start_xvfb 1800
    export QT_QPA_PLATFORM=xcb
    timeout 1800 "$bench" --cpu --server-pid "$xvfb_pid" --startup 2>&1 | quiet_qt
else
    timeout 1800 "$bench" --cpu --startup 2>&1 | quiet_qt
fi
echo
echo "Load at the end:$(uptime | sed 's/.*load average//')"

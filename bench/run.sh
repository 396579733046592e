#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the benchmark (Release) and runs every condition: quiet, both cores loaded by
# stress-ng, and GUI-thread stalls; then CPU per phase and start-up against a minimal window.
# Usage: bench/run.sh [--quick] [--limit] [--xvfb] [--observer] [--smoke BUILD]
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
#               Then the same player against the game as a Wayland client of weston (its X11
#               backend, inside the private Xvfb), watching weston's output window: quiet and
#               both cores loaded (about 10 minutes more with --quick).
#               Then the game on X11 under the compositing manager picom (xrender backend, no
#               fading or shadows), started inside the private Xvfb; the player watches what
#               picom paints on the screen: quiet and both cores loaded (about 10 minutes more
#               with --quick).
#               Then, quiet, a press during "Get Ready" released after green: foul or not.
#               The player, the X server and weston run SCHED_FIFO where allowed.
#   --smoke BUILD  the test command's smoke run: the programs already built in BUILD, no
#               build, no load, one short round of every mode; fails only when a mode does
#               not run to its end (goals are printed, never judged)
# Everything started here has a time limit.
set -eu
cd "$(dirname "$0")/.."
quick=0 limit=0 xvfb=0 observer=0 smoke=""
while [ $# -gt 0 ]; do
    case "$1" in
    --quick) quick=1 ;;
    --limit) limit=1 ;;
    --xvfb) xvfb=1 ;;
    --observer) observer=1 ;;
    --smoke) [ $# -ge 2 ] || { echo "--smoke needs a build folder" >&2; exit 2; }
        smoke=$(cd "$2" && pwd); shift ;;
    *) echo "usage: $0 [--quick] [--limit] [--xvfb] [--observer] [--smoke BUILD]" >&2; exit 2 ;;
    esac
    shift
done

. tools/xvfb.sh
if [ -n "$smoke" ]; then
    build=$smoke
else
    build=build-bench
    tools/deps.sh bench
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    if [ "$observer" -eq 1 ]; then
        cmake --build build-bench --target zaprion zaprion_player -- -j2
    else
        cmake --build build-bench --target zaprion_bench -- -j2
    fi
fi
bench=$build/bench/zaprion_bench
player=$build/bench/zaprion_player
game=$build/src/app/zaprion
rounds=30,15,5,2
[ "$quick" -eq 1 ] && rounds=10,5,2,1

export QT_QPA_PLATFORM=offscreen
quiet_qt() { grep --line-buffered -v -e 'propagateSizeHints' -e 'XDG_RUNTIME_DIR' || true; }

# $scratch with its private runtime folder; at exit stress-ng, the watchdog and the X server
# are ended and $scratch removed.
private_scratch
stress_pid=""

start_stress() {
    stress-ng --cpu 2 --timeout "$1" --quiet &
    stress_pid=$!
    end_at_exit "$stress_pid"
    sleep 1
}
stop_stress() {
    kill "$stress_pid" 2>/dev/null || true
    wait "$stress_pid" 2>/dev/null || true
    forget_pid "$stress_pid"
    stress_pid=""
}

# A private X server that goes away after $1 seconds even if this script is killed outright.
start_xvfb() {
    start_private_xvfb 1280x1024x24
    (
        trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
        sleep "$1" &
        sleeper=$!
        wait "$sleeper"
        kill "$xvfb_pid" 2>/dev/null
    ) &
    end_at_exit $!
}

echo "Machine: $(nproc) cores; load at start:$(uptime | sed 's/.*load average//')"
echo

if [ "$observer" -eq 1 ]; then
    per_row=60
    [ "$quick" -eq 1 ] && per_row=20
    [ -n "$smoke" ] && per_row=1
    # Six rows of rounds of about 1.5 s each (2.5 s under weston), with room for a loaded
    # machine.
    run_limit=$((per_row * 6 * 8 + 300))
    start_xvfb $((run_limit * 8 + 600))
    # The X server stands in for the screen and the input devices, which no load slows down.
    if chrt -f -p 40 "$xvfb_pid" 2>/dev/null; then
        echo "X server: SCHED_FIFO 40"
    else
        echo "X server: normal priority (SCHED_FIFO refused)"
    fi
    met=1 ran=1 judged=1
    # The player's status: 0 goal met, 1 goal missed, anything else it could not play. Rows
    # played with judged=0 are measured only: a missed goal there does not fail the run.
    play() {
        status=0
        timeout "$run_limit" "$player" --game "$game" --scratch "$scratch/play" \
            --rounds "$per_row" "$@" || status=$?
        case "$status/$judged" in 0/* | 1/0) ;; *) met=0 ;; esac
        [ "$status" -le 1 ] || { ran=0; echo "zaprion_player $*: status $status" >&2; }
    }
    if [ -n "$smoke" ]; then
        play --condition quiet --header
        play --condition "wayland quiet" --wayland
        play --condition "picom quiet" --picom --inputs mouse --holds 0
        play --condition quiet --rounds 0 --ready-press 1 --inputs space
        [ "$ran" -eq 1 ] || exit 1
        echo "bench smoke: the observer played every input and hold on X11 and Wayland, and" \
            "a game under picom"
        exit 0
    fi
    play --condition quiet --header
    start_stress $((run_limit + 60))s
    play --condition loaded
    stop_stress
    play --condition stalls --stalls
    start_stress $((run_limit + 60))s
    play --condition loaded+stalls --stalls
    stop_stress
    echo
    echo "The game as a Wayland client of weston; the player watches weston's output window"
    play --condition "wayland quiet" --wayland
    start_stress $((run_limit + 60))s
    play --condition "wayland loaded" --wayland
    stop_stress
    echo
    echo "The game on X11 under the compositing manager picom; the player watches the screen."
    echo "Measured, not judged: the program does not learn picom's repaint and counts from the"
    echo "hand-over, so these rows show how much longer the time reads there"
    judged=0
    play --condition "picom quiet" --picom
    start_stress $((run_limit + 60))s
    play --condition "picom loaded" --picom
    stop_stress
    judged=1
    echo
    play --condition quiet --rounds 0 --ready-press 5
    echo
    if [ "$met" -eq 1 ]; then
        echo "Goal met: median 0 and |error| <= 1 tick in every judged row; every press during Get Ready a foul"
    elif [ "$ran" -eq 1 ]; then
        echo "Goal NOT met in every judged row (see MISS above, and fouls for the press during Get Ready)"
    else
        echo "The player could not play every row (see its messages above)"
    fi
    echo
    echo "Load at the end:$(uptime | sed 's/.*load average//')"
    exit 0
fi

# The status of zaprion_bench, which the filter of Qt's chatter would hide.
bench_ok=1
run_bench() {
    seconds=$1
    shift
    status_file=$scratch/bench-status
    {
        status=0
        timeout "$seconds" "$bench" "$@" 2>&1 || status=$?
        echo "$status" >"$status_file"
    } | quiet_qt
    status=$(cat "$status_file")
    [ "$status" -eq 0 ] || { bench_ok=0; echo "zaprion_bench $*: status $status" >&2; }
}

if [ -n "$smoke" ]; then
    run_bench 300 --header --accuracy --condition quiet --delays 0.1 --rounds 1
    run_bench 300 --accuracy --stalls --delays 0.1 --rounds 1
    run_bench 300 --cpu --seconds 1 --startup --runs 1
    start_xvfb 600
    export QT_QPA_PLATFORM=xcb
    run_bench 300 --cpu --seconds 1 --server-pid "$xvfb_pid" --startup --runs 1
    [ "$bench_ok" -eq 1 ] || exit 1
    echo "bench smoke: accuracy (quiet, stalls), CPU and start-up (offscreen, Xvfb) ran to their end"
    exit 0
fi

run_bench 1800 --header --accuracy --condition quiet --rounds "$rounds"
start_stress 900s
run_bench 1800 --accuracy --condition stress --rounds "$rounds"
stop_stress
run_bench 1800 --accuracy --stalls --rounds "$rounds"
[ "$limit" -eq 1 ] && run_bench 900 --limit

if [ "$xvfb" -eq 1 ]; then
    start_xvfb 1800
    export QT_QPA_PLATFORM=xcb
    run_bench 1800 --cpu --server-pid "$xvfb_pid" --startup
else
    run_bench 1800 --cpu --startup
fi
echo
echo "Load at the end:$(uptime | sed 's/.*load average//')"
[ "$bench_ok" -eq 1 ]

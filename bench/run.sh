#!/bin/sh
# Builds the benchmark (Release) and runs every condition: quiet, both cores loaded by
# stress-ng, and GUI-thread stalls; then CPU per phase and start-up against a minimal window.
# Usage: bench/run.sh [--quick] [--limit] [--xvfb]
#   --quick  fewer rounds (0.1 s x10, 1 s x5, 5 s x2, 30 s x1)
#   --limit  also one game stopped after the 32767-tick limit (adds 5.5 minutes)
#   --xvfb   CPU and start-up on a real X server (Xvfb, xcb platform); the CPU table then
#            counts the app plus the X server
set -eu
cd "$(dirname "$0")/.."
quick=0 limit=0 xvfb=0
for arg in "$@"; do
    case "$arg" in
    --quick) quick=1 ;;
    --limit) limit=1 ;;
    --xvfb) xvfb=1 ;;
    *) echo "usage: $0 [--quick] [--limit] [--xvfb]" >&2; exit 2 ;;
    esac
done

tools/deps.sh bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target zaprion_bench -- -j2
bench=build-bench/bench/zaprion_bench
rounds=30,15,5,2
[ "$quick" -eq 1 ] && rounds=10,5,2,1

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
quiet_qt() { grep --line-buffered -v -e 'propagateSizeHints' -e 'XDG_RUNTIME_DIR' || true; }

stress_pid=""
xvfb_pid=""
cleanup() {
    [ -n "$stress_pid" ] && kill "$stress_pid" 2>/dev/null && wait "$stress_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    true
}
trap cleanup EXIT INT TERM

echo "Machine: $(nproc) cores; load at start:$(uptime | sed 's/.*load average//')"
echo
"$bench" --header --accuracy --condition quiet --rounds "$rounds" 2>&1 | quiet_qt
stress-ng --cpu 2 --timeout 900s --quiet &
stress_pid=$!
sleep 1
"$bench" --accuracy --condition stress --rounds "$rounds" 2>&1 | quiet_qt
kill "$stress_pid"; wait "$stress_pid" 2>/dev/null || true
stress_pid=""
"$bench" --accuracy --stalls --rounds "$rounds" 2>&1 | quiet_qt
[ "$limit" -eq 1 ] && "$bench" --limit 2>&1 | quiet_qt

if [ "$xvfb" -eq 1 ]; then
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
    xvfb_pid=$!
    while [ ! -s "$displayfile" ]; do sleep 0.1; done
    export DISPLAY=":$(cat "$displayfile")" QT_QPA_PLATFORM=xcb
    rm -f "$displayfile"
    "$bench" --cpu --server-pid "$xvfb_pid" --startup 2>&1 | quiet_qt
else
    "$bench" --cpu --startup 2>&1 | quiet_qt
fi
echo
echo "Load at the end:$(uptime | sed 's/.*load average//')"

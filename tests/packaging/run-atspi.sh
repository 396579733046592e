#!/bin/sh
# Runs the program on a private X server with the AT-SPI accessibility bus and lets
# atspi_check.py play it as a screen reader would.
# Usage: run-atspi.sh <program>. Exit 77 (skipped) when a needed tool is missing.
set -eu
program=$1
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdpyinfo dbus-run-session dbus-send xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi missing"; exit 77; }

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

# A copy of the program in a folder of its own, so its best-times file lands there.
mkdir -p "$scratch/bin" "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp "$program" "$scratch/bin/zaprion"

# Other X servers come and go on this machine, some on fixed low numbers: take an unused
# number well above them, and replace a server that does not answer.
start_xvfb() {
    n=$((($$ * 7 + $1 * 101) % 700 + 200))
    [ ! -e "/tmp/.X$n-lock" ] || return 1
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    i=0
    while [ $i -lt 100 ]; do
        if xdpyinfo -display ":$n" >/dev/null 2>&1; then
            export DISPLAY=":$n"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        sleep 0.1
        i=$((i + 1))
    done
    kill "$xvfb_pid" 2>/dev/null || true
    return 1
}
attempt=1
until start_xvfb $attempt; do
    attempt=$((attempt + 1))
    [ $attempt -le 5 ] || { cat "$scratch/xvfb.log"; echo "FAIL: no X server"; exit 1; }
done
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/home/data"
export XDG_CONFIG_HOME="$scratch/home/config" XDG_CACHE_HOME="$scratch/home/cache"
unset QT_QPA_PLATFORM
# The accessibility bus must be up before the program starts, or Qt never joins it.
dbus-run-session -- sh -c '
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null &&
    /usr/bin/python3 "$1" "$2"' sh "$here/atspi_check.py" "$scratch/bin/zaprion"

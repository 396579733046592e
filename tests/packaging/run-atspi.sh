#!/bin/sh
# SPDX-License-Identifier: MIT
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

. "$here/../../tools/xvfb.sh"
private_scratch

# A copy of the program in a folder of its own, so its best-times file lands there.
mkdir "$scratch/bin" "$scratch/home"
cp "$program" "$scratch/bin/zaprion"

start_private_xvfb 1280x1024x24
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data"
export XDG_CONFIG_HOME="$scratch/home/config" XDG_CACHE_HOME="$scratch/home/cache"
unset QT_QPA_PLATFORM
# The accessibility bus must be up before the program starts, or Qt never joins it.
dbus-run-session -- sh -c '
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null &&
    /usr/bin/python3 "$1" "$2"' sh "$here/atspi_check.py" "$scratch/bin/zaprion"

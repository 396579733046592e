#!/bin/sh
# SPDX-License-Identifier: MIT
# Takes a screenshot of the real program's main window on a private X server.
# Usage: tools/screenshot.sh [output.png] [scale factor]   (default docs/screenshot.png, 1)
# Needs Xvfb, xdotool and ImageMagick (tools/deps.sh test); builds the program when needed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/screenshot.png}")
scale=${2:-1}

cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default --target zaprion >/dev/null

. "$root/tools/xvfb.sh"
private_scratch
start_private_xvfb 2560x1600x24

# A copy in a folder of its own keeps its best-times file out of the build tree.
mkdir "$scratch/bin"
cp build/src/app/zaprion "$scratch/bin/"
HOME=$scratch QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$scratch/bin/zaprion" &
end_at_exit $!

window=""
wait_until 'window=$(xdotool search --onlyvisible --name "^Zaprion\$" 2>/dev/null | head -n 1); [ -n "$window" ]' ||
    { echo "the main window did not appear" >&2; exit 1; }
sleep 1  # let it paint
mkdir -p "$(dirname "$out")"
import -window "$window" -define png:exclude-chunks=date,time -strip "$out"
echo "wrote $out ($(identify -format '%wx%h' "$out"))"

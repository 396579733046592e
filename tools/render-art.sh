#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders the artwork in resources/svg/ to the PNGs, hicolor icons and Windows icon in resources/rendered/.
# Run from anywhere after changing an SVG; commit the results. Re-running gives the same files.
# Needs Qt 6 (Gui, Svg), CMake, Ninja and ImageMagick's convert.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
svg=$root/resources/svg
out=$root/resources/rendered
build=${RENDER_ART_BUILD:-$root/build-render}

cmake -S "$root/tools/render-art" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
tool=$build/render-art

# render <svg name> <png name> <width> <height>
render() {
    "$tool" "$svg/$1.svg" "$out/$2.png" "$3" "$4"
}

# picture <name> <width> <height>: the 1x picture and its @2x twin for HiDPI screens
picture() {
    render "$1" "$1" "$2" "$3"
    render "$1" "$1@2x" $(($2 * 2)) $(($3 * 2))
}

mkdir -p "$out"

# The plain target and the two lights of the main window's pictures (the program draws the
# target's words over pic1 itself, in the player's language), the About logo and the link's
# hand pointer.
picture pic1 112 111
picture pic5 29 27
picture pic6 27 30
picture logo 112 111
picture hand 32 32

# Dialog icons, each size drawn on its own pixel grid.
for s in 16 32; do
    picture "bubble-i-$s" "$s" "$s"
    picture "bubble-q-$s" "$s" "$s"
done

# Program icon: window sizes for the program, the hicolor theme sizes, and the Windows icon.
for s in 16 32; do
    render zaprion "zaprion-$s" "$s" "$s"
    render zaprion "zaprion-$s@2x" $((s * 2)) $((s * 2))
done
cp "$svg/zaprion.svg" "$out/zaprion.svg"
for s in 16 32 48 64 128 256; do
    mkdir -p "$out/hicolor/${s}x$s"
    render zaprion "hicolor/${s}x$s/zaprion" "$s" "$s"
done
# -strip and no date chunks keep the file byte-identical between runs.
convert -define png:exclude-chunks=date,time \
    "$out/hicolor/16x16/zaprion.png" "$out/hicolor/32x32/zaprion.png" \
    "$out/hicolor/48x48/zaprion.png" "$out/hicolor/256x256/zaprion.png" \
    -strip "$out/zaprion.ico"

echo "rendered into $out"

#!/bin/sh
# SPDX-License-Identifier: MIT
# Takes screenshots of the real program on a private X server.
# Usage: tools/screenshot.sh [--language de|fr] [output.png] [scale factor]
#                                          (default docs/screenshot.png, 1; docs/screenshot-de.png)
#        tools/screenshot.sh [--language de|fr] --statistics
#                                          (docs/statistics*.png; in a language, docs/statistics-de.png)
#        tools/screenshot.sh --windows       (docs/screenshot-windows.png)
# The first takes the main window. The second plays a few games with the keyboard, opens
# Statistics with F10, the arrows and Enter, and takes that window at scale 1, 1.25 and 2 on a
# 1280x800 screen. Needs Xvfb, xdotool and ImageMagick (tools/deps.sh test); builds the program
# when needed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
language="" suffix=""
if [ "${1:-}" = --language ]; then
    language=$2 suffix=-$2
    shift 2
fi
# The windows' titles, as the program words them in that language.
case $language in
de) congratulations='Glückwunsch!!' hall='Ruhmeshalle' statistics_title='Statistik' ;;
fr) congratulations='Félicitations !!' hall='Tableau d’honneur' statistics_title='Statistiques' ;;
*) congratulations='Congratulations!!' hall='Hall of Fame' statistics_title='Statistics' ;;
esac
statistics=""
if [ "${1:-}" = --windows ]; then
    # The Windows build under wine, on its own private X server, as its tests play it.
    exec "$root/tools/test-windows.sh" --screenshot "$root/docs/screenshot-windows.png"
fi
if [ "${1:-}" = --statistics ]; then
    statistics=yes
    screen=1280x800x24
else
    out=$(realpath -m "${1:-$root/docs/screenshot$suffix.png}")
    scale=${2:-1}
    screen=2560x1600x24
fi

cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default --target zaprion >/dev/null

. "$root/tools/xvfb.sh"
private_scratch
start_private_xvfb "$screen"

# A copy in a folder of its own keeps its best-times file and history out of the build tree.
mkdir "$scratch/bin"
cp build/src/app/zaprion "$scratch/bin/"

# start_game SCALE: starts the program and waits for its main window.
start_game() {
    HOME=$scratch QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$1 LANGUAGE=${language:-en} \
        "$scratch/bin/zaprion" &
    game_pid=$!
    end_at_exit $game_pid
    wait_for '^Zaprion$' >/dev/null
}
# wait_for TITLE: prints the visible window of that title, once there is one.
wait_for() {
    title=$1 window=""
    wait_until 'window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1); [ -n "$window" ]' ||
        { echo "no window '$1' appeared" >&2; return 1; }
    echo "$window"
}
stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    forget_pid "$game_pid"
}
shoot() {
    sleep 1  # let it paint
    mkdir -p "$(dirname "$2")"
    import -window "$1" -define png:exclude-chunks=date,time -strip "$2"
    echo "wrote $2 ($(identify -format '%wx%h' "$2"))"
}

if [ -z "$statistics" ]; then
    start_game "$scale"
    shoot "$(wait_for '^Zaprion$')" "$out"
    exit 0
fi

# A history to show: stops pressed 1.25 to 1.5 s after the start (the light turns green after
# 0.25 to 1 s), and now and then a foul. A time among the ten best is entered as "Kim".
start_game 1
xdotool windowfocus --sync "$(wait_for '^Zaprion$')"
for n in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18; do
    xdotool key space
    case $n in
    4 | 11) sleep 0.1; xdotool key space; sleep 2.5; continue ;;
    esac
    sleep "1.$(( (n * 37) % 25 + 25 ))"
    xdotool key space
    sleep 0.8
    if xdotool search --onlyvisible --name "^$congratulations\$" >/dev/null 2>&1; then
        xdotool type Kim
        xdotool key Tab Return
        wait_for "^$hall\$" >/dev/null
        xdotool key Escape
        sleep 0.5
        xdotool windowfocus --sync "$(wait_for '^Zaprion$')"
    fi
done
stop_game
scales="1 1.25 2"
[ -z "$language" ] || scales=1
for scale in $scales; do
    start_game "$scale"
    # With no window manager, the keyboard goes where it is sent.
    xdotool windowfocus --sync "$(wait_for '^Zaprion$')"
    xdotool key F10 Down Down Return
    case $scale in 1) name=statistics$suffix.png ;; *) name=statistics-${scale}x.png ;; esac
    shoot "$(wait_for "^$statistics_title\$")" "$root/docs/$name"
    stop_game
done

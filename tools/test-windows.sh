#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows program as a Windows player gets it, tested under wine on a private X server:
# its core and ui tests; the portable zip unpacked and one game stopped into the Hall of Fame
# and one foul played from outside through the X server, then its files checked beside the
# program; the installer run silently, the installed program started, and the uninstaller
# removing it while the player's files stay.
# Usage: tools/test-windows.sh [--screenshot FILE]   FILE: a picture of the game under wine
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-windows
native=$root/build
shot=""
[ "${1:-}" = "--screenshot" ] && shot=$(realpath -m "${2:?name the picture}")
. "$root/tools/xvfb.sh"

"$root/tools/build-windows.sh" "$build"
qt=$("$root/tools/qt-windows.sh" | tail -n 1)
version=$(cat "$build/zaprion-version.txt")
# The native reader of the best-times file, so that the check reads it as the game does.
cmake --build "$native" --target zaprion_readtimes >/dev/null

# wine finds its server socket under TMPDIR: one value for the whole run.
export TMPDIR="${TMPDIR:-/tmp}"
private_scratch
start_private_xvfb 1024x768x24
export WINEPREFIX="$scratch/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export ZAPRION_WINE_DISPLAY="$DISPLAY"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
winelog="$scratch/wine.log"
end_wine() { "$wineserver" -k >>"$winelog" 2>&1 </dev/null || true; }
mkdir -p "$WINEPREFIX"
"$wineserver" -p >>"$winelog" 2>&1 </dev/null
"$wine" wineboot -i >>"$winelog" 2>&1 </dev/null
# Windows has Arial, which the program asks for there; here Liberation Sans, with the same
# metrics, stands in for it, so that what is tested looks as it will on Windows. With no window
# manager, wine draws the windows' frames itself.
"$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f \
    >>"$winelog" 2>&1 </dev/null
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$winelog" 2>&1 </dev/null

status=0
echo "== the Windows program's tests under wine"
# The tests load Qt's DLLs from the cache and the runtime and plugins from the program's folder.
app_dir="$build/src/app"
export WINEPATH="Z:$qt/bin;Z:$app_dir" QT_PLUGIN_PATH="Z:$app_dir"
ctest --test-dir "$build" --output-on-failure --timeout 300 || status=1
unset WINEPATH QT_PLUGIN_PATH

# Sees the game's windows through the X server, as a player does.
window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
# Reads the window's pixels through the X server (-depth 8: three bytes a pixel) and prints,
# for "green", how many pixels show the light's green; for "target", where the target's yellow
# centre is, below the title and menu bars.
look_at() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window "$1" -depth 8 rgb:- 2>/dev/null | /usr/bin/python3 -c '
import sys
what, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = sys.stdin.buffer.read()
if len(data) < w * h * 3:
    print(0 if what == "green" else "")
    sys.exit()
green = xs = ys = n = 0
for y in range(h):
    for x in range(w):
        i = (y * w + x) * 3
        r, g, b = data[i], data[i + 1], data[i + 2]
        green += r < 90 and g > 150 and b < 90
        if y > h // 4 and r > 200 and g > 170 and b < 90:
            xs, ys, n = xs + x, ys + y, n + 1
print(green if what == "green" else (f"{xs // n} {ys // n}" if n > 20 else ""))' \
        "$2" "$WIDTH" "$HEIGHT"
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
# Under wine the program now and then does not end once its window has closed (README); that
# is said, and it is ended, so that its files can be checked.
end_game() {
    if ! wait_until '! kill -0 $game 2>/dev/null' 30; then
        echo "note: the program did not end within 30 s of closing its window; ended"
        kill -9 $game 2>/dev/null || true
    fi
    forget_pid $game
    game=""
}
fail() { echo "FAIL: $*" >&2; status=1; }

play_portable() {
    folder="$scratch/portable"
    mkdir -p "$folder"
    (cd "$folder" && cmake -E tar xf "$root/dist/zaprion-$version-windows-x64.zip")
    program="$folder/zaprion-$version/zaprion.exe"
    [ -f "$folder/zaprion-$version/zaprion.portable" ] || { fail "the zip has no portable marker"; return; }
    "$wine" "$program" >>"$winelog" 2>&1 </dev/null &
    game=$!
    end_at_exit $game
    wait_until '[ -n "$(window_of Zaprion)" ]' 60 || { fail "the game's window did not show"; return; }
    main=$(window_of Zaprion)
    # A first start in a fresh prefix paints late: wait for the target.
    wait_until '[ -n "$(look_at "$main" target)" ]' 30 || { fail "no target in the window"; return; }
    target=$(look_at "$main" target)
    [ -z "$shot" ] || import -window "$main" "$shot"
    # One game stopped: a click on the target, then another as soon as the light is green.
    xdotool mousemove --window "$main" $target click 1
    wait_until '[ "$(look_at "$main" green)" -gt 100 ]' 10 || { fail "the light never turned green"; return; }
    xdotool click 1
    wait_until '[ -n "$(window_of "Congratulations!!")" ]' 20 ||
        { fail "a stopped time did not ask for a name"; return; }
    entry=$(window_of "Congratulations!!")
    xdotool windowfocus --sync "$entry" 2>/dev/null || true
    xdotool type --delay 80 "Wine"
    # OK is not the default button: Tab from the name to it.
    key Tab
    key space
    wait_until '[ -n "$(window_of "Hall of Fame")" ]' 20 || { fail "no Hall of Fame after the name"; return; }
    # "Reset Times" has the focus: Tab to "O.K".
    key Tab
    key space
    wait_until '[ -z "$(window_of "Hall of Fame")" ]' 20 || { fail "the Hall of Fame did not close"; return; }
    # One foul: a second click straight after the first, long before green.
    xdotool mousemove --window "$main" $target click 1 click 1
    sleep 3
    xdotool key --clearmodifiers alt+F4
    wait_until '[ -z "$(window_of Zaprion)" ]' 20 || { fail "the game's window did not close on Alt+F4"; return; }
    end_game

    data="$folder/zaprion-$version"
    [ -f "$data/HiTable.dat" ] || { fail "no HiTable.dat beside the program"; return; }
    [ -f "$data/history.sqlite" ] || { fail "no history beside the program"; return; }
    times=$("$native/tests/zaprion_readtimes" "$data/HiTable.dat")
    wine_line=$(printf '%s\n' "$times" | grep '	Wine	' | head -n 1)
    [ -n "$wine_line" ] || { fail "HiTable.dat has no Wine: $times"; return; }
    place=$(printf '%s' "$wine_line" | cut -f1)
    ticks=$(printf '%s' "$wine_line" | cut -f3)
    games=$(/usr/bin/python3 -c '
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
for row in db.execute("SELECT outcome, ifnull(ticks, \"\"), ifnull(place, \"\") FROM games ORDER BY id"):
    print(*row, sep=",")' "$data/history.sqlite")
    # A foul has no time and takes place 0.
    expected="stop,$ticks,$place
foul,,0"
    [ "$games" = "$expected" ] || fail "the history holds \"$games\", the game showed \"$expected\""
    echo "played under wine: a stop of $ticks hundredths at place $place, and a foul"
}

install_and_remove() {
    setup="$root/dist/zaprion-$version-setup.exe"
    "$wine" "$setup" /S >>"$winelog" 2>&1 </dev/null || { fail "the silent install failed"; return; }
    installed="$WINEPREFIX/drive_c/Program Files/Zaprion"
    [ -f "$installed/zaprion.exe" ] || { fail "nothing installed in Program Files"; return; }
    [ ! -e "$installed/zaprion.portable" ] || fail "the installed program is marked portable"
    [ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zaprion.lnk" ] ||
        fail "no Start-menu shortcut"
    "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zaprion' \
        /v DisplayVersion 2>>"$winelog" </dev/null | grep -q "$version" ||
        fail "no uninstall entry with the version"
    # Installed twice, over itself: one working install.
    "$wine" "$setup" /S >>"$winelog" 2>&1 </dev/null || fail "the second silent install failed"
    "$wine" "$installed/zaprion.exe" >>"$winelog" 2>&1 </dev/null &
    game=$!
    end_at_exit $game
    wait_until '[ -n "$(window_of Zaprion)" ]' 60 || { fail "the installed program did not start"; return; }
    appdata=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/zaprion' -type d | head -n 1)
    wait_until '[ -n "$(find "$WINEPREFIX/drive_c/users" -path "*/Roaming/zaprion/HiTable.dat")" ]' 20 ||
        fail "the installed program keeps no best times in %APPDATA%\\zaprion"
    appdata=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/zaprion' -type d | head -n 1)
    # Uninstalling while it runs: refused, the program stays.
    "$wine" "$installed/uninstall.exe" /S >>"$winelog" 2>&1 </dev/null || true
    sleep 2
    [ -f "$installed/zaprion.exe" ] || fail "uninstalled while the program was running"
    xdotool windowfocus --sync "$(window_of Zaprion)" 2>/dev/null || true
    xdotool key --clearmodifiers alt+F4
    wait_until '[ -z "$(window_of Zaprion)" ]' 20 || fail "the installed program's window did not close"
    end_game
    # The uninstaller copies itself away and returns at once; wait for it to finish.
    "$wine" "$installed/uninstall.exe" /S >>"$winelog" 2>&1 </dev/null || fail "the silent uninstall failed"
    wait_until '[ ! -e "$installed/zaprion.exe" ]' 30 || fail "the program is still installed"
    [ -n "$appdata" ] && [ -f "$appdata/HiTable.dat" ] || fail "uninstalling removed the player's best times"
    echo "installed silently, started, refused to uninstall while running, uninstalled; the player's files stay"
}

echo "== the portable zip, played from outside under wine"
play_portable
# A game left running by a failed step would keep the installer from installing.
[ -z "${game:-}" ] || kill "$game" 2>/dev/null || true
echo "== the installer, silently under wine"
install_and_remove
end_wine
[ $status -eq 0 ] || { echo "wine's log: $winelog" >&2; tail -n 20 "$winelog" >&2; }
exit $status

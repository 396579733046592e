#!/bin/sh
# SPDX-License-Identifier: MIT
# Validates the AppStream metainfo, builds the Debian package and has lintian judge it, unpacks
# it into a scratch root, checks the desktop entry, the manual page and the documents there,
# and runs the installed program as an unprivileged user, who cannot write the program's
# folder: the best times must then land in that user's data folder.
# Usage: check-package.sh <build folder> <source folder> <version> <application id>
# Exit 77 (skipped) after the validation and the package build when not root: only root can
# start the program as another user.
set -eu
build=$1 source=$2 version=$3 appid=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

. "$source/tools/xvfb.sh"
private_scratch
home=$scratch/home
pid_file=$home/pid

echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$build/packaging/$appid.metainfo.xml" || fail "metainfo"
grep -q "<release version=\"$version\"" "$build/packaging/$appid.metainfo.xml" ||
    fail "metainfo does not name release $version"
grep -q "<project_license>MIT</project_license>" "$build/packaging/$appid.metainfo.xml" ||
    fail "metainfo does not name the licence"

echo "== the Debian copyright file carries LICENSE word for word"
sed -n '/^ Permission/,$p' "$source/packaging/copyright" | sed 's/^ //; s/^\.$//' >"$scratch/licence"
sed -n '/^Permission/,$p' "$source/LICENSE" | cmp -s - "$scratch/licence" ||
    fail "packaging/copyright and LICENSE differ"

# The manual page and the metainfo give the address that the About dialog's link opens.
host=$(sed -n 's/.*kHomePageHost\[\] = "\(.*\)";/\1/p' "$source/src/ui/help/ZaprAboutW.h")
home_page="http://$host/index.html?zapr"
[ -n "$host" ] || fail "no home-page host in src/ui/help/ZaprAboutW.h"
grep -qF "<url type=\"homepage\">$home_page</url>" "$build/packaging/$appid.metainfo.xml" ||
    fail "the metainfo does not give the home page $home_page"

echo "== cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/cpack/zaprion_*.deb)
dpkg-deb --info "$deb"
[ "$(dpkg-deb --field "$deb" Package)" = zaprion ] || fail "package name"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "package version"
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries"
dpkg-deb --field "$deb" Depends | grep -qw libqt6svg6 || fail "Depends lacks libqt6svg6, which holds the SVG plugins"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "section is not games"
for recommended in xdg-utils qt6-wayland; do
    dpkg-deb --field "$deb" Recommends | grep -qw "$recommended" || fail "Recommends lacks $recommended"
done
for suggested in kinfocenter hardinfo; do
    dpkg-deb --field "$deb" Suggests | grep -qw "$suggested" || fail "Suggests lacks $suggested"
done
twice=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort | uniq -d)
[ -z "$twice" ] || fail "Depends names $twice more than once"

echo "== lintian"
# Errors and warnings fail; pedantic and informational tags are shown for the record.
lintian --pedantic --display-info --fail-on error,warning "$deb" || fail "lintian"

echo "== unpack into a scratch root"
root=$scratch/root
dpkg -x "$deb" "$root"
program=$root/usr/games/zaprion
[ -x "$program" ] || fail "no program at /usr/games/zaprion"
[ ! -e "$root/usr/bin" ] || fail "the package installs into /usr/bin: $(ls "$root/usr/bin")"
file "$program" | grep -q ', stripped' || fail "the program is not stripped"
"$program" --version >"$scratch/version" 2>&1 || fail "--version: $(cat "$scratch/version")"
[ "$(head -n 1 "$scratch/version")" = "Zaprion $version" ] || fail "--version: $(cat "$scratch/version")"
desktop=$root/usr/share/applications/$appid.desktop
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "installed desktop entry"
[ -f "$root/usr/share/metainfo/$appid.metainfo.xml" ] || fail "no metainfo"
# By its full path: a menu's session need not have /usr/games on its PATH.
exec_path=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ "$exec_path" = /usr/games/zaprion ] || fail "desktop entry starts $exec_path"
icon=$(sed -n 's/^Icon=//p' "$desktop")
hicolor=$root/usr/share/icons/hicolor
[ -f "$hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
for size in 16 32 48 64 128 256; do
    png=$hicolor/${size}x$size/apps/$icon.png
    [ -f "$png" ] || fail "no ${size}px icon"
    file "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not $size x $size"
done
# Wayland finds the window's icon only when the program names its desktop entry exactly.
strings -e l "$program" | grep -qx "$appid" || fail "the program does not set desktop file name $appid"

echo "== man --warnings -l zaprion.6.gz"
man_page=$root/usr/share/man/man6/zaprion.6.gz
[ -f "$man_page" ] || fail "no manual page zaprion(6)"
MANWIDTH=80 man --warnings -l "$man_page" >"$scratch/man.txt" 2>"$scratch/man.err" || fail "man"
[ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err"; fail "the manual page has warnings"; }
grep -q "^ *zaprion - test how fast you react" "$scratch/man.txt" || fail "the manual page's NAME"
grep -q "Zaprion $version" "$scratch/man.txt" || fail "the manual page does not name $version"
grep -qF "$home_page" "$scratch/man.txt" || fail "the manual page does not give the home page $home_page"

echo "== documents"
doc=$root/usr/share/doc/zaprion
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$doc/copyright" || fail "no machine-readable copyright file"
gzip -t "$doc/changelog.gz" || fail "changelog.gz"
[ "$(zcat "$doc/changelog.gz" | head -n 1)" = "zaprion ($version) unstable; urgency=medium" ] ||
    fail "the changelog does not start with release $version"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: starting the program as another user needs root"
    exit 77
fi

echo "== run the installed program as nobody"
chmod 755 "$scratch"
mkdir "$home"
chown -R nobody "$home" "$XDG_RUNTIME_DIR"
runuser -u nobody -- test -w "$root/usr/games" && fail "nobody can write the program's folder"
runuser -u nobody -- env -i PATH=/usr/games:/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/.local/share" \
    XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    QT_QPA_PLATFORM=offscreen \
    sh -c 'echo $$ >"$1"; exec "$2"' sh "$pid_file" "$program" >"$scratch/run.log" 2>&1 &
wait_until '[ -s "$pid_file" ]' || fail "the program did not start"
game_pid=$(cat "$pid_file")
end_at_exit "$game_pid"
# The game runs until it is closed, so it is watched from outside until it has written its
# best times, then ended.
found=""
wait_until 'found=$(find "$home/.local" "$home/.config" "$home/.cache" -name HiTable.dat 2>/dev/null);
            [ -n "$found" ] || ! kill -0 "$game_pid" 2>/dev/null' 20 || true
kill -0 "$game_pid" 2>/dev/null || { cat "$scratch/run.log"; fail "the program ended by itself"; }
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || { cat "$scratch/run.log"; fail "the program died"; }
kill "$game_pid"
wait || true
forget_pid "$game_pid"

[ -n "$found" ] || { cat "$scratch/run.log"; fail "no HiTable.dat in $home"; }
echo "best times written to ${found#$home/}"
case $found in
"$home/.local/share/"*/HiTable.dat) ;;
*) fail "HiTable.dat is not in the user's data folder: $found" ;;
esac
[ "$(stat -c %U "$found")" = nobody ] || fail "HiTable.dat does not belong to the user"
[ "$(stat -c %s "$found")" -eq 220 ] || fail "HiTable.dat is not the 220-byte default table"
[ -z "$(find "$root" -name HiTable.dat)" ] || fail "HiTable.dat was written into the installed tree"
echo "PASS"

#!/bin/sh
# Validates the desktop entry and the AppStream metainfo, builds the Debian package, unpacks it
# into a scratch root and runs the installed program there as an unprivileged user, who cannot
# write the program's folder: the best times must then land in that user's data folder.
# Usage: check-package.sh <build folder> <source folder> <version> <application id>
# Exit 77 (skipped) after the validation and the package build when not root: only root can
# start the program as another user.
set -eu
build=$1 source=$2 version=$3 appid=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
home=$scratch/home
pid_file=$home/pid
cleanup() {
    if [ -s "$pid_file" ]; then kill "$(cat "$pid_file")" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

echo "== desktop-file-validate"
desktop-file-validate "$source/packaging/$appid.desktop" || fail "desktop entry"
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$build/packaging/$appid.metainfo.xml" || fail "metainfo"
grep -q "<release version=\"$version\"" "$build/packaging/$appid.metainfo.xml" ||
    fail "metainfo does not name release $version"

echo "== cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/cpack/zaprion_*.deb)
dpkg-deb --info "$deb"
[ "$(dpkg-deb --field "$deb" Package)" = zaprion ] || fail "package name"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "package version"
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries"

echo "== unpack into a scratch root"
root=$scratch/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/zaprion
[ -x "$program" ] || fail "no program at /usr/bin/zaprion"
desktop=$root/usr/share/applications/$appid.desktop
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "installed desktop entry"
[ -f "$root/usr/share/metainfo/$appid.metainfo.xml" ] || fail "no metainfo"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/bin/$exec_name" ] || fail "desktop entry starts $exec_name, which is not installed"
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

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: starting the program as another user needs root"
    exit 77
fi

echo "== run the installed program as nobody"
chmod 755 "$scratch"
mkdir -p "$home/runtime"
chown -R nobody "$home"
chmod 700 "$home/runtime"
runuser -u nobody -- test -w "$root/usr/bin" && fail "nobody can write the program's folder"
runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/.local/share" \
    XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" \
    QT_QPA_PLATFORM=offscreen \
    sh -c 'echo $$ >"$1"; exec "$2"' sh "$pid_file" "$program" >"$scratch/run.log" 2>&1 &
# The program takes no command line, so it is watched from outside until it has written its
# best times, then ended.
found=""
i=0
while [ $i -lt 200 ]; do
    found=$(find "$home/.local" "$home/.config" "$home/.cache" -name HiTable.dat 2>/dev/null || true)
    [ -n "$found" ] && break
    [ -s "$pid_file" ] && ! kill -0 "$(cat "$pid_file")" 2>/dev/null && break
    sleep 0.1
    i=$((i + 1))
done
[ -s "$pid_file" ] || fail "the program did not start"
kill -0 "$(cat "$pid_file")" 2>/dev/null || { cat "$scratch/run.log"; fail "the program ended by itself"; }
sleep 0.5
kill -0 "$(cat "$pid_file")" 2>/dev/null || { cat "$scratch/run.log"; fail "the program died"; }
kill "$(cat "$pid_file")"
wait || true
rm -f "$pid_file"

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

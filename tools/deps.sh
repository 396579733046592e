#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that building, running and testing need, when missing.
# Usage: tools/deps.sh run|test|bench|windows
set -eu
run_pkgs="cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev fonts-dejavu-core
  libqt6sql6 libqt6sql6-sqlite libsqlite3-dev"
# The presented moment on Wayland: the client library, the protocol files its scanner turns into
# code, and Qt's private headers that reach the window's surface; the drawn moment on X11: the
# DAMAGE extension's client library.
run_pkgs="$run_pkgs pkg-config libwayland-dev wayland-protocols qt6-base-private-dev libxcb-damage0-dev"
# Translations: lupdate and lrelease with Qt's CMake commands for them, and Qt's own translations
# of its buttons and dialogs.
run_pkgs="$run_pkgs qt6-l10n-tools qt6-tools-dev qt6-translations-l10n"
# The tests and the outside observer send real input and watch the screen through these.
test_pkgs="$run_pkgs libx11-dev libxtst-dev libxdamage-dev libgtest-dev xvfb xauth xdotool imagemagick x11-utils stress-ng
  at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0 dbus dbus-x11
  desktop-file-utils appstream wine64 wine g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  clang libclang-rt-14-dev dpkg-dev file lintian man-db groff-base"
# The metric-compatible font the fixed layout prefers; a real window manager and Wayland for
# the second GUI test run.
run_pkgs="$run_pkgs fonts-liberation2"
test_pkgs="$test_pkgs fonts-liberation2 openbox weston qt6-wayland clang-tidy"
# The benchmark's smoke run in the tests also plays a game under an X11 compositing manager.
test_pkgs="$test_pkgs picom"
# The test command keeps compiled objects between its runs.
test_pkgs="$test_pkgs ccache"
# Qt for Windows from Debian's source packages, the installer and wine for the Windows program;
# the build machine's lupdate and lrelease, with their CMake commands, make its translations.
windows_pkgs="qt6-base-dev qt6-base-dev-tools cmake ninja-build dpkg-dev tcl g++-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64 mingw-w64-tools nsis wine64 wine xvfb xauth xdotool imagemagick
  x11-utils fonts-liberation2 qt6-translations-l10n qt6-l10n-tools qt6-tools-dev"
test_pkgs="$test_pkgs $windows_pkgs"
case "${1:-}" in
run) pkgs=$run_pkgs ;;
test) pkgs=$test_pkgs ;;
windows) pkgs=$windows_pkgs ;;
bench) pkgs="$run_pkgs stress-ng xvfb xauth x11-utils libx11-dev libxtst-dev libxdamage-dev weston qt6-wayland picom" ;;
*) echo "usage: $0 run|test|bench|windows" >&2; exit 2 ;;
esac
missing=""
for p in $pkgs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing:$missing"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing

#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under wine64, headless and quiet.
#   wine-emulator.sh PROGRAM.exe [ARGS...]  run it; with no WINEPREFIX set, in a fresh prefix
#                                           that is removed afterwards
#   wine-emulator.sh --setup                create the prefix named by WINEPREFIX
#   wine-emulator.sh --cleanup              stop that prefix's wineserver and remove it
set -eu

if [ -x /usr/lib/wine/wine64 ]; then
    wine=/usr/lib/wine/wine64
else
    wine=$(command -v wine64 || command -v wine)
fi
if [ -x /usr/lib/wine/wineserver64 ]; then
    wineserver=/usr/lib/wine/wineserver64
else
    wineserver=$(command -v wineserver)
fi

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Every wine process of a prefix session must agree on the display: none, unless the caller
# names one for the whole session (the Windows program's tests, on a private X server).
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${ZAPRION_WINE_DISPLAY:-}" ]; then
    export DISPLAY="$ZAPRION_WINE_DISPLAY"
fi
# wine finds its server socket under TMPDIR; it must not change during a run.
export TMPDIR="${TMPDIR:-/tmp}"

log() { echo "${WINEPREFIX}.log"; }

setup() {
    mkdir -p "$WINEPREFIX"
    # wineboot and the wineserver it starts inherit our output; sent to a file, they cannot
    # keep a caller (ctest) waiting on the pipe.
    "$wineserver" -p >>"$(log)" 2>&1 </dev/null
    "$wine" wineboot -i >>"$(log)" 2>&1 </dev/null
}

cleanup() {
    "$wineserver" -k >>"$(log)" 2>&1 </dev/null || true
    rm -rf "$WINEPREFIX" "$(log)"
}

case "${1:-}" in
--setup)
    : "${WINEPREFIX:?set WINEPREFIX to the prefix folder}"
    setup
    ;;
--cleanup)
    : "${WINEPREFIX:?set WINEPREFIX to the prefix folder}"
    cleanup
    ;;
"")
    echo "usage: $0 PROGRAM.exe [ARGS...] | --setup | --cleanup" >&2
    exit 2
    ;;
*)
    if [ -n "${WINEPREFIX:-}" ] && [ -f "$WINEPREFIX/system.reg" ]; then
        exec "$wine" "$@"
    fi
    WINEPREFIX=$(mktemp -d "$TMPDIR/zaprion-wine.XXXXXX")
    export WINEPREFIX
    trap cleanup EXIT
    setup
    status=0
    "$wine" "$@" || status=$?
    exit $status
    ;;
esac

#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a QtTest program of the Windows build under wine and shows its report. The report goes
# through a file: a Windows console program's standard output does not reach us through wine.
#   wine-qtest.sh PROGRAM.exe [ARGS...]
set -u
out=$(mktemp "${TMPDIR:-/tmp}/zaprion-qtest.XXXXXX")
status=0
# Whatever wine starts for the program (its desktop process) would inherit our output and keep
# ctest waiting on it until it ends; it gets a file instead.
"$(dirname "$0")/wine-emulator.sh" "$@" -o "Z:$out,txt" >"$out.log" 2>&1 </dev/null || status=$?
cat "$out" "$out.log"
rm -f "$out" "$out.log"
exit $status

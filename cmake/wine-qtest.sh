#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a QtTest program of the Windows build under wine and shows its report. The report goes
# through a file: a Windows console program's standard output does not reach us through wine.
#   wine-qtest.sh PROGRAM.exe [ARGS...]
set -u
out=$(mktemp "${TMPDIR:-/tmp}/zaprion-qtest.XXXXXX")
status=0
"$(dirname "$0")/wine-emulator.sh" "$@" -o "Z:$out,txt" || status=$?
cat "$out"
rm -f "$out"
exit $status

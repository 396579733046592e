#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a QtTest program of the Windows build under wine and shows its report. The report goes
# through a file: a Windows console program's standard output does not reach us through wine.
#   wine-qtest.sh PROGRAM.exe [ARGS...]
# A program that has finished its report but has not ended 30 s later is ended, said so, and
# judged by its report: under wine a test program now and then hangs at its exit.
set -u
out=$(mktemp "${TMPDIR:-/tmp}/zaprion-qtest.XXXXXX")
# Whatever wine starts for the program (its desktop process) would inherit our output and keep
# ctest waiting on it until it ends; it gets a file instead.
"$(dirname "$0")/wine-emulator.sh" "$@" -o "Z:$out,txt" >"$out.log" 2>&1 </dev/null &
program=$!
finished_for=0
while kill -0 $program 2>/dev/null; do
    if grep -q '^\*\*\*\*\*\*\*\*\* Finished testing' "$out" 2>/dev/null; then
        finished_for=$((finished_for + 1))
        if [ $finished_for -gt 300 ]; then
            kill -9 $program 2>/dev/null
            break
        fi
    fi
    sleep 0.1
done
status=0
wait $program || status=$?
cat "$out" "$out.log"
if [ $finished_for -gt 300 ]; then
    echo "wine-qtest: the program did not end within 30 s of its report; ended, judged by its report"
    grep -q '^Totals: [0-9]* passed, 0 failed' "$out" && status=0 || status=1
fi
rm -f "$out" "$out.log"
exit $status

#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for the given number
# of seconds (default 30), starting from the seed corpus in fuzz/corpus/. Findings go to
# build-fuzz/findings/; new inputs to build-fuzz/corpus/, so the repository stays as it is.
# Prints the executions and the time of each target. Exits non-zero when a target fails.
# A longer run: tools/fuzz.sh 600
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=build-fuzz

CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
mkdir -p "$build/findings"

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
summary=""
status=0
for pair in decodetable:decodetable loadtimes:decodetable regvalue:regvalue; do
    target=${pair%%:*}
    seeds=fuzz/corpus/${pair#*:}
    corpus=$build/corpus/$target
    log=$build/fuzz_$target.log
    mkdir -p "$corpus"
    echo "== fuzz_$target for $seconds s"
    start=$(date +%s)
    if "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" "$corpus" "$seeds" >"$log" 2>&1; then
        result=ok
    else
        result=FAILED
        status=1
        tail -n 40 "$log"
    fi
    elapsed=$(($(date +%s) - start))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    summary="$summary
fuzz_$target: ${runs:-?} executions in $elapsed s: $result"
done
echo "== fuzzing summary$summary"
exit $status

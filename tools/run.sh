#!/bin/sh
# Installs what is missing, builds Zaprion and starts it.
set -eu
cd "$(dirname "$0")/.."
tools/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zaprion
exec build/src/app/zaprion "$@"

#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what is missing, builds Zaprion and starts it.
set -eu
cd "$(dirname "$0")/.."
tools/deps.sh run
cmake --preset default >/dev/null
cmake --build build --target zaprion
exec build/src/app/zaprion "$@"

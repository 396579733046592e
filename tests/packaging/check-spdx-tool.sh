#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/spdx.sh on a small tree of every kind of file it knows: --check names exactly the files
# without the licence line, --fix adds it where each syntax allows, once, and keeps the rest.
# Usage: check-spdx-tool.sh <source folder>
set -eu
tool=$1/tools/spdx.sh
tag='SPDX-License-Identifier: MIT'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src" "$tree/tools" "$tree/doc" "$tree/build/src"
printf '#pragma once\nint f();\n' >"$tree/src/a.h"
printf '// Why this file exists.\nint f() { return 1; }\n' >"$tree/src/a.cpp"
printf '#!/bin/sh\necho hello\n' >"$tree/tools/run.sh"
chmod 755 "$tree/tools/run.sh"
printf '#!/usr/bin/python3\n# -*- coding: utf-8 -*-\nprint(1)\n' >"$tree/tools/probe.py"
printf '#!/bin/sh\nexit 0\n' >"$tree/tools/no-extension"
printf 'add_library(a a.cpp)\n' >"$tree/src/CMakeLists.txt"
printf '<?xml version="1.0"?>\n<component/>\n' >"$tree/doc/app.metainfo.xml.in"
printf '%s\n' "'\\\" t" '.TH APP 6' >"$tree/doc/app.6.in"
printf '[Desktop Entry]\nName=App\n' >"$tree/doc/app.desktop.in"
printf 'BasedOnStyle: Google\n' >"$tree/.clang-format"
printf '// %s\nint g();\n' "$tag" >"$tree/src/done.h"
printf '# Notes\n' >"$tree/doc/README.md"
printf 'binary-ish data\n' >"$tree/doc/corpus"
printf 'int built();\n' >"$tree/build/src/generated.h"

expected="$(printf '%s\n' .clang-format doc/app.6.in doc/app.desktop.in doc/app.metainfo.xml.in \
    src/CMakeLists.txt src/a.cpp src/a.h tools/no-extension tools/probe.py tools/run.sh)"

echo "== --check lists the files without the line"
if listed=$(sh "$tool" --check "$tree" 2>/dev/null); then fail "--check passed a tree with gaps"; fi
[ "$listed" = "$expected" ] || fail "--check listed:
$listed"

echo "== --fix adds it in each file's syntax"
sh "$tool" --fix "$tree" >/dev/null
sh "$tool" --check "$tree" || fail "--check still finds gaps after --fix"
line() { sed -n "$2p" "$tree/$1"; }
[ "$(line src/a.h 1)" = "// $tag" ] || fail "a.h: $(line src/a.h 1)"
[ "$(line src/a.cpp 2)" = "// Why this file exists." ] || fail "a.cpp lost its comment"
[ "$(line tools/run.sh 1)" = '#!/bin/sh' ] || fail "the shebang is no longer first"
[ "$(line tools/run.sh 2)" = "# $tag" ] || fail "run.sh: $(line tools/run.sh 2)"
[ -x "$tree/tools/run.sh" ] || fail "run.sh lost its execute permission"
[ "$(line tools/probe.py 2)" = '# -*- coding: utf-8 -*-' ] || fail "probe.py moved its encoding"
[ "$(line tools/probe.py 3)" = "# $tag" ] || fail "probe.py: $(line tools/probe.py 3)"
[ "$(line tools/no-extension 2)" = "# $tag" ] || fail "a script without extension"
[ "$(line src/CMakeLists.txt 1)" = "# $tag" ] || fail "CMakeLists.txt"
[ "$(line doc/app.metainfo.xml.in 1)" = '<?xml version="1.0"?>' ] || fail "the XML declaration moved"
[ "$(line doc/app.metainfo.xml.in 2)" = "<!-- $tag -->" ] || fail "XML comment"
[ "$(line doc/app.6.in 1)" = "'\\\" t" ] || fail "the troff preprocessor line moved"
[ "$(line doc/app.6.in 2)" = ".\\\" $tag" ] || fail "troff comment: $(line doc/app.6.in 2)"
[ "$(line doc/app.desktop.in 1)" = "# $tag" ] || fail "desktop entry"
[ "$(line .clang-format 1)" = "# $tag" ] || fail ".clang-format"
[ "$(wc -l <"$tree/src/done.h")" -eq 2 ] || fail "a file that had the line was changed"
[ "$(cat "$tree/doc/README.md")" = '# Notes' ] || fail "a document was changed"
[ "$(cat "$tree/build/src/generated.h")" = 'int built();' ] || fail "a build folder was changed"

echo "== a second --fix changes nothing"
before=$(cat "$tree"/src/a.h "$tree"/tools/run.sh)
[ -z "$(sh "$tool" --fix "$tree")" ] || fail "the second --fix added lines"
[ "$(cat "$tree"/src/a.h "$tree"/tools/run.sh)" = "$before" ] || fail "the second --fix changed files"
echo "PASS"

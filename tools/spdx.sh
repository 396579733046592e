#!/bin/sh
# SPDX-License-Identifier: MIT
# Every source, script and build file names its licence in an SPDX line near its top.
# Usage: tools/spdx.sh --check [folder]   lists the files without that line; exits 1 if any
#        tools/spdx.sh --fix [folder]     adds the line to them, in each file's comment syntax
# The folder defaults to the repository; in a git work tree its tracked and new, not ignored
# files count, elsewhere every file outside build folders.
set -eu
tag='SPDX-License-Identifier: MIT'
mode=${1:-}
root=${2:-$(cd "$(dirname "$0")/.." && pwd)}
case $mode in
--check | --fix) ;;
*) echo "usage: $0 --check|--fix [folder]" >&2; exit 2 ;;
esac
cd "$root"

# The comment syntax a file takes, or nothing for files that carry no licence line
# (pictures, data, documents, JSON).
syntax() {
    case ${1##*/} in
    *.c | *.cc | *.cpp | *.h | *.hpp | *.c.in | *.cpp.in | *.h.in | *.rc | *.rc.in) echo c ;;
    *.sh | *.py | CMakeLists.txt | *.cmake | *.cmake.in | *.desktop | *.desktop.in) echo hash ;;
    .clang-format | .clang-tidy) echo hash ;;
    *.xml.in) echo xml ;;
    *.[1-9] | *.[1-9].in) echo troff ;;
    *) [ "$(head -c 2 "$1")" != '#!' ] || echo hash ;;
    esac
}

list_files() {
    if [ "$(git rev-parse --show-toplevel 2>/dev/null || true)" = "$(pwd -P)" ]; then
        git ls-files --cached --others --exclude-standard
    else
        find . \( -name '.git' -o -name 'build*' -o -name '.wine*' \) -prune -o -type f -print |
            sed 's|^\./||' | sort
    fi
}

# Adds the line after the first <after> lines, keeping the file's own permissions.
insert_line() {
    file=$1 after=$2 line=$3
    scratch=$(mktemp)
    # Through the environment: awk -v would read the backslash of troff's comment as an escape.
    AFTER=$after LINE=$line awk '
        NR == ENVIRON["AFTER"] + 1 { print ENVIRON["LINE"] }
        { print }
        END { if (NR < ENVIRON["AFTER"] + 1) print ENVIRON["LINE"] }' "$file" >"$scratch"
    cat "$scratch" >"$file"
    rm -f "$scratch"
}

fix() {
    file=$1
    first=$(head -n 1 "$file")
    case $2 in
    c) insert_line "$file" 0 "// $tag" ;;
    hash)
        after=0
        case $first in '#!'*) after=1 ;; esac
        # Python reads its encoding only from the first two lines.
        if sed -n "$((after + 1))p" "$file" | grep -Eq '^#.*coding[:=]'; then
            after=$((after + 1))
        fi
        insert_line "$file" "$after" "# $tag"
        ;;
    xml)
        case $first in '<?xml'*) after=1 ;; *) after=0 ;; esac
        insert_line "$file" "$after" "<!-- $tag -->"
        ;;
    troff)
        # A first line of the form '\" names the preprocessors; it must stay first.
        case $first in "'\\\""*) after=1 ;; *) after=0 ;; esac
        insert_line "$file" "$after" ".\\\" $tag"
        ;;
    esac
}

missing=0
list=$(mktemp)
trap 'rm -f "$list"' EXIT
list_files >"$list"
while IFS= read -r file; do
    [ -f "$file" ] || continue
    style=$(syntax "$file")
    [ -n "$style" ] || continue
    head -n 5 "$file" | grep -q "$tag" && continue
    missing=$((missing + 1))
    if [ "$mode" = --fix ]; then
        fix "$file" "$style"
        echo "added: $file"
    else
        echo "$file"
    fi
done <"$list"

if [ "$mode" = --check ] && [ $missing -gt 0 ]; then
    echo "$missing files lack '$tag' in their first 5 lines (tools/spdx.sh --fix adds it)" >&2
    exit 1
fi
exit 0

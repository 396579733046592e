#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when a shipped .ts file is out of step with the sources or has a text without a
finished translation. Out of step: lupdate, run over the sources into a copy of the file,
changes the copy (a text added, changed or gone from the sources). Unfinished: a translation
marked unfinished, vanished or obsolete, an empty one, or one that loses or adds a placeholder
(%1, %L1; %n may be left out of a plural form) or the access key (&)."""
import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

PLACEHOLDER = re.compile(r"%L?(\d+)")
ACCESS_KEY = re.compile(r"&(?!&)(?=\w)")


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text)))


def problems_in(path):
    problems = []
    root = ET.parse(path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            where = f"{path.name}: {name}: {source!r}"
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "missing"
            if kind:
                problems.append(f"{where}: translation is {kind}")
                continue
            forms = [f.text or "" for f in translation.iter("numerusform")]
            if message.get("numerus") != "yes":
                forms = [translation.text or ""]
            for form in forms:
                if not form.strip():
                    problems.append(f"{where}: empty translation")
                elif placeholders(form) != placeholders(source):
                    problems.append(f"{where}: placeholders {placeholders(form)} in {form!r}")
                elif bool(ACCESS_KEY.search(form)) != bool(ACCESS_KEY.search(source)):
                    problems.append(f"{where}: access key lost or added in {form!r}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--project", required=True, help="lupdate project written by CMake")
    parser.add_argument("--generator", required=True, help="Qt's GenerateLUpdateProject.cmake")
    parser.add_argument("--options", default="", help="lupdate options, ;-separated")
    parser.add_argument("ts", nargs="+", type=Path)
    args = parser.parse_args()

    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        project = scratch / "project.json"
        subprocess.run([args.cmake, f"-DIN_FILE={args.project}", f"-DOUT_FILE={project}",
                        "-P", args.generator], check=True)
        copies = []
        for ts in args.ts:
            copy = scratch / ts.name
            shutil.copyfile(ts, copy)
            copies.append(copy)
        options = [o for o in args.options.split(";") if o]
        subprocess.run([args.lupdate, "-silent", "-project", str(project), *options, "-ts",
                        *map(str, copies)], check=True)
        for ts, copy in zip(args.ts, copies):
            if ts.read_bytes() != copy.read_bytes():
                problems.append(f"{ts.name}: out of step with the sources; run "
                                "cmake --build build --target update_translations")
            problems += problems_in(copy)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

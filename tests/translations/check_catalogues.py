#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that each program's catalogue is whole: Qt's lupdate, run over the program's
sources into a copy of its catalogue, finds no text that is new or gone (the catalogue in
the tree is up to date) and every text has a translation. Lists each text that has none.

usage: check_catalogues.py LUPDATE PROJECT.cmake...
(PROJECT.cmake: the lupdate project files CMake writes under <build>/<dir>/.lupdate/)"""

import json
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path


def read_project(path):
    # The project file is a list of set(name "a;b;c") lines.
    values = {}
    for name, value in re.findall(r'set\((\w+) "([^"]*)"\)', Path(path).read_text()):
        values[name] = [item for item in value.split(";") if item]
    return values


def messages(ts_path):
    root = ET.parse(ts_path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message


def untranslated(ts_path):
    found = []
    for context, message in messages(ts_path):
        translation = message.find("translation")
        if (translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete")
                or not (translation.text or "").strip()):
            found.append(f"{context}: \"{message.findtext('source')}\"")
    return found


def check(lupdate, project_file, work):
    project = read_project(project_file)
    problems = []
    for catalogue in project["lupdate_translations"]:
        copy = Path(work) / Path(catalogue).name
        shutil.copyfile(catalogue, copy)
        description = Path(work) / (copy.stem + ".json")
        description.write_text(json.dumps({
            "projectFile": project["lupdate_project_file"][0],
            "includePaths": project.get("lupdate_include_paths", []),
            "sources": project["lupdate_sources"],
            "translations": [str(copy)],
        }))
        run = subprocess.run([lupdate, "-project", str(description), "-no-obsolete", "-locations", "none"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            problems.append(f"{catalogue}: lupdate failed: {run.stderr.strip()}")
            continue
        if copy.read_bytes() != Path(catalogue).read_bytes():
            problems.append(f"{catalogue}: out of date with the sources (run the program's *_lupdate target):\n"
                            + "".join(line for line in __import__("difflib").unified_diff(
                                Path(catalogue).read_text().splitlines(True), copy.read_text().splitlines(True),
                                "in the tree", "from the sources", n=1)))
        for text in untranslated(copy):
            problems.append(f"{catalogue}: no translation for {text}")
    return problems


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for project_file in sys.argv[2:]:
            problems += check(sys.argv[1], project_file, work)
    for problem in problems:
        print(problem)
    if not problems:
        print("every catalogue is up to date and every text translated")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

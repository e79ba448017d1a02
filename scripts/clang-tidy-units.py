#!/usr/bin/env python3
"""Runs clang-tidy on translation units, in parallel, each only when it may have changed.

A unit checked clean is remembered in the user's cache folder under a key made of what
clang-tidy's verdict depends on: its preprocessed text, its compile command, every
.clang-tidy that applies to it and clang-tidy's version. The preprocessed text has no
comments, so the text of each of the tree's own files the unit reads is part of the key
as well: a NOLINT that is taken away changes the key. A unit with any finding is never
remembered, so it is checked again on every run until it is clean.

Usage: clang-tidy-units.py --root DIR --build DIR [--all] [FILE...]
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import shlex
import subprocess
import sys
import time

TIDY = "clang-tidy-14"
# Remembered verdicts unused for this long are removed.
STALE_SECONDS = 30 * 24 * 3600


def cache_folder():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    folder = pathlib.Path(base) / "playerdesk" / "clang-tidy"
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def preprocessing_command(arguments):
    """The compile command changed to write the preprocessed text to standard output."""
    out = []
    skip = False
    for arg in arguments:
        if skip:
            skip = False
            continue
        if arg == "-o":
            skip = True
            continue
        if arg == "-c":
            out.append("-E")
            continue
        out.append(arg)
    return out


class Unit:
    def __init__(self, entry, root, build):
        self.file = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        self.directory = entry["directory"]
        self.arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        self.root = root
        self.build = build

    def normalised(self, text):
        # Two clones in different folders share their verdicts.
        return text.replace(self.build, "<build>").replace(self.root, "<root>")

    def key(self, fixed_part):
        digest = hashlib.sha256(fixed_part)
        digest.update(self.normalised(shlex.join(self.arguments)).encode())
        # Every .clang-tidy from the source's folder up to the root applies.
        folder = pathlib.Path(self.file).parent
        while True:
            config = folder / ".clang-tidy"
            if config.is_file():
                digest.update(self.normalised(str(config)).encode() + config.read_bytes())
            if str(folder) == self.root or folder == folder.parent:
                break
            folder = folder.parent
        result = subprocess.run(preprocessing_command(self.arguments), cwd=self.directory,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        if result.returncode != 0:
            # A unit that does not preprocess is checked, and clang-tidy says why.
            return None
        text = result.stdout.decode("utf-8", "surrogateescape")
        digest.update(self.normalised(text).encode("utf-8", "surrogateescape"))
        # The tree's own files named by the line markers, with their comments.
        own = set()
        for line in text.splitlines():
            if line.startswith("# ") and '"' in line:
                name = line.split('"')[1]
                path = os.path.realpath(os.path.join(self.directory, name))
                if path.startswith(self.root + os.sep) and os.path.isfile(path):
                    own.add(path)
        for path in sorted(own):
            digest.update(self.normalised(path).encode() + b"\0")
            digest.update(pathlib.Path(path).read_bytes())
        return digest.hexdigest()


def check(unit, build, fixed_part, cache, use_cache):
    key = unit.key(fixed_part)
    stamp = cache / key if key else None
    if use_cache and stamp and stamp.exists():
        stamp.touch()
        return unit, "cached", ""
    result = subprocess.run([TIDY, "-p", build, "--quiet", unit.file],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
    output = result.stdout.decode("utf-8", "replace")
    findings = [line for line in output.splitlines() if "warning:" in line or "error:" in line]
    if result.returncode != 0 or findings:
        return unit, "findings", output
    if stamp:
        stamp.write_bytes(b"")
    return unit, "clean", ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--all", action="store_true", help="check every unit, remembered or not")
    parser.add_argument("files", nargs="*")
    options = parser.parse_args()
    root = os.path.realpath(options.root)
    build = os.path.realpath(options.build)

    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    units = {}
    for entry in entries:
        unit = Unit(entry, root, build)
        units[unit.file] = unit

    if options.files:
        wanted = [os.path.realpath(f) for f in options.files]
    else:
        listed = subprocess.run(["git", "ls-files", "*.cpp"], cwd=root, stdout=subprocess.PIPE,
                                check=True).stdout.decode().splitlines()
        wanted = [os.path.join(root, f) for f in listed if not f.startswith("tests/fuzz/")]
    # Only files this build compiles have compile commands; the Windows-only sources are
    # checked by the cross build instead.
    chosen = [units[f] for f in wanted if f in units]

    version = subprocess.run([TIDY, "--version"], stdout=subprocess.PIPE, check=True).stdout
    fixed_part = version + b"\0"
    cache = cache_folder()
    for stamp in cache.iterdir():
        if time.time() - stamp.stat().st_mtime > STALE_SECONDS:
            stamp.unlink(missing_ok=True)

    counts = {"cached": 0, "clean": 0, "findings": 0}
    failed = []
    workers = os.cpu_count() or 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        jobs = [pool.submit(check, u, build, fixed_part, cache, not options.all) for u in chosen]
        for job in concurrent.futures.as_completed(jobs):
            unit, verdict, output = job.result()
            counts[verdict] += 1
            if verdict == "findings":
                failed.append(unit.file)
                sys.stderr.write(output)

    print(f"run-clang-tidy: {len(chosen)} files: {counts['clean'] + counts['findings']} checked, "
          f"{counts['cached']} unchanged since a clean check")
    if failed:
        print("run-clang-tidy: findings in " + " ".join(os.path.relpath(f, root) for f in sorted(failed)),
              file=sys.stderr)
        return 1
    print("run-clang-tidy: clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the checked-in .clang-tidy on every source of the tree (the program,
# library, test and benchmark files the normal build compiles; Qt's generated files are left
# out), on every core. Uses the compile commands of build/ (override with TIDY_BUILD_DIR),
# building it first as scripts/build.sh does. Any finding fails the run. Files given as
# arguments are checked alone.
#
# A source checked clean is not checked again while its preprocessed text, the tree's own
# files it reads, its compile command, .clang-tidy and clang-tidy's version stay the same:
# the verdicts are kept in ~/.cache/playerdesk/clang-tidy (scripts/clang-tidy-units.py).
# --all checks every source all the same.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TIDY_BUILD_DIR:-$root/build}
all=()
if [[ ${1:-} == --all ]]; then
  all=(--all)
  shift
fi
"$root/scripts/setup.sh"
# The test programs include generated headers (moc, test data lists); build them first.
BUILD_DIR=$build "$root/scripts/build.sh" >/dev/null
exec python3 "$root/scripts/clang-tidy-units.py" --root "$root" --build "$build" "${all[@]}" "$@"

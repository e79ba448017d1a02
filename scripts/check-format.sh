#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ source of the tree is formatted as .clang-format says; lists the
# files that are not. `clang-format-14 -i FILE` formats one. Needs no build, so CI runs it
# first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" clang-format-14
# clang-format names each file that differs from its format in an error line of its own.
report=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 16 clang-format-14 --dry-run -Werror 2>&1 >/dev/null) \
  && status=0 || status=$?
mapfile -t unformatted < <(grep 'code should be clang-formatted' <<<"$report" | cut -d: -f1 | sort -u)
if ((${#unformatted[@]})); then
  printf 'check-format: not formatted: %s\n' "${unformatted[@]}" >&2
  exit 1
fi
if ((status)); then
  echo "$report" >&2
  echo "check-format: clang-format failed" >&2
  exit 1
fi
echo "check-format: every source formatted"

#!/usr/bin/env bash
# Checks that every C++ source of the tree is formatted as .clang-format says; lists the
# files that are not. `clang-format-14 -i FILE` formats one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
unformatted=()
while IFS= read -r f; do
  clang-format-14 --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done < <(git ls-files '*.cpp' '*.h')
if ((${#unformatted[@]})); then
  printf 'check-format: not formatted: %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "check-format: every source formatted"

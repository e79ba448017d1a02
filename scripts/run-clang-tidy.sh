#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy on every source of the tree (the program,
# library, test and benchmark files the normal build compiles; Qt's generated files are left
# out). Uses the compile commands of build/ (override with TIDY_BUILD_DIR), configuring it when
# they are missing. Any finding fails the run. Files given as arguments are checked alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TIDY_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
if [[ ! -f "$build/compile_commands.json" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi
# The test programs include generated headers (moc, test data lists); build them first.
cmake --build "$build" -j "$(nproc)" >/dev/null

if (($#)); then
  files=("$@")
else
  mapfile -t files < <(cd "$root" && git ls-files '*.cpp' | grep -v '^tests/fuzz/' | sed "s|^|$root/|")
fi
# Only files this build compiles have compile commands; the Windows-only sources are checked
# by the cross build instead.
mapfile -t known < <(grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sed 's/"file": "\(.*\)"/\1/' | sort -u)
checked=()
for f in "${files[@]}"; do
  f=$(realpath "$f")
  if printf '%s\n' "${known[@]}" | grep -qxF "$f"; then checked+=("$f"); fi
done
echo "run-clang-tidy: ${#checked[@]} files"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! printf '%s\n' "${checked[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy-14 -p "$build" --quiet >"$log" 2>&1; then
  grep -E 'warning:|error:' "$log" | sort -u >&2 || cat "$log" >&2
  echo "run-clang-tidy: findings above" >&2
  exit 1
fi
grep -E 'warning:|error:' "$log" && { echo "run-clang-tidy: findings above" >&2; exit 1; }
echo "run-clang-tidy: clean"

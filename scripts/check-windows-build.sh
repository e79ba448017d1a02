#!/usr/bin/env bash
# Compiles the Windows device back end with the mingw-w64 cross compiler, so that the
# code only Windows builds use cannot rot unnoticed. Compile only; nothing is linked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for src in platform/Win32DeviceChannel.cpp; do
  x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -I"$root" -c "$root/$src" -o "$out/$(basename "$src").o"
done
echo "windows back end: compiles"

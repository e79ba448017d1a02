#!/usr/bin/env bash
# Compiles the Windows back ends (the device channel, the PC's files and large buffers)
# and the transfers, which reach the PC's files only through them, with the mingw-w64
# cross compiler, so that the code only Windows builds use cannot rot unnoticed. Compile
# only; nothing is linked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$root"
for src in platform/Win32DeviceChannel.cpp platform/PcFileWin32.cpp platform/PageMemoryWin32.cpp transfers/*.cpp; do
  x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -I"$root" -c "$root/$src" -o "$out/$(echo "$src" | tr / _).o"
done
echo "windows back ends and transfers: compile"

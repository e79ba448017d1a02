#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the Windows back ends (the device channel, the PC's files and large buffers)
# and the transfers, which reach the PC's files only through them, with the mingw-w64
# cross compiler, so that the code only Windows builds use cannot rot unnoticed. Compile
# only; nothing is linked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$root"
# One compile a source, on every core, through the compiler cache when there is one.
launcher=$(command -v ccache || true)
export CCACHE_BASEDIR=$root
printf '%s\0' platform/Win32DeviceChannel.cpp platform/PcFileWin32.cpp platform/PageMemoryWin32.cpp transfers/*.cpp |
  xargs -0 -P "$(nproc)" -I{} sh -c '$4 x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -I"$1" -c "$1/$2" -o "$3/$(echo "$2" | tr / _).o"' \
    sh "$root" {} "$out" "$launcher"
echo "windows back ends and transfers: compile"

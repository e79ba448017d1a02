#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds everything into build/ (override with BUILD_DIR), through the
# compiler cache when ccache is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
source "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${compiler_cache_args[@]}" >/dev/null
compiler_cache_begin
cmake --build "$build" -j "$(nproc)"
compiler_cache_report build

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where a build's time went, from ninja's own log of the last build of build/ (override with
# BUILD_DIR): compile seconds per target, then the slowest single steps. Times are those of
# real compiles; a build served from the compiler cache shows the cache's time instead, so
# profile a build with CCACHE_DISABLE=1 (or an empty cache) when choosing what to speed up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
log=$build/.ninja_log
[[ -f $log ]] || { echo "build-time-profile: no $log; build first" >&2; exit 1; }
# .ninja_log: start ms, end ms, mtime, output, hash; a step built twice keeps its last line.
awk -F'\t' 'NR > 1 { step[$4] = $2 - $1 }
  END {
    for (out in step) {
      key = "other steps (links, moc, tests listed)"
      if (out ~ /\.o$/ && split(out, part, "/CMakeFiles/") == 2) { sub(/\.dir\/.*/, "", part[2]); key = "compile " part[2] }
      total[key] += step[out]; count[key]++; all += step[out]
    }
    printf "%8.1f s  all steps\n", all / 1000
    for (key in total) printf "%8.1f s  %4d  %s\n", total[key] / 1000, count[key], key | "sort -rn | head -25"
  }' "$log"
echo "slowest steps:"
awk -F'\t' 'NR > 1 { step[$4] = $2 - $1 } END { for (out in step) printf "%8.1f s  %s\n", step[out] / 1000, out }' "$log" |
  sort -rn | head -15

# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the build scripts: puts ccache in front of the compiler when it is installed.
#
#   compiler_cache_args   the cmake option that sets the launcher
#   compiler_cache_begin  remembers the cache's counters before a build
#   compiler_cache_report NAME
#                         prints the hits and misses of the build since compiler_cache_begin
#
# The cache lives in the user's cache folder ($CCACHE_DIR, else ~/.cache/ccache), outside
# the clone, so a second clone or a second CI run on the same machine compiles only what
# changed. The launcher carries ccache's settings itself, so a later `cmake --build` by hand
# caches the same way:
#   base_dir    the clone's root, so that absolute paths in the compile commands do not
#               keep two clones in different folders from sharing results;
#   depend_mode on: the compiler's own list of the headers it read (-MD, which every build
#               here writes) identifies a compile, so a miss costs no extra preprocessor run;
#   hash_dir    off, for the same reason as base_dir, with debug information (objects
#               taken from the cache may name the other clone's folder as their compile
#               folder);
#   ignore_options
#               Qt's test-data folders (-DQT_TESTCASE_*), which the test programs undefine
#               again (cmake/Testing.cmake), so they change nothing that is compiled;
#   sloppiness  headers' times left out, so that the headers of a fresh clone, all as new
#               as the build, do not keep its compiles out of the cache;
#   max_size    10 GB, room for the three builds (normal, sanitized, fuzz) of a few clones.

compiler_cache_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Without ccache the launcher is set empty, so a build folder configured with it still builds.
compiler_cache_args=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
compiler_cache_on=
if command -v ccache >/dev/null; then
  compiler_cache_on=1
  compiler_cache_args=(
    "-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$compiler_cache_root;CCACHE_NOHASHDIR=1;CCACHE_DEPEND=1;CCACHE_IGNOREOPTIONS=-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*;CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime;CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G};ccache"
  )
fi

# The counters that tell a compile served from the cache from one that was not.
compiler_cache_counts() {
  ccache --print-stats | awk '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
    $1 == "cache_miss" { misses += $2 }
    END { print hits + 0, misses + 0 }'
}

compiler_cache_begin() {
  [[ -n $compiler_cache_on ]] || return 0
  read -r compiler_cache_hits0 compiler_cache_misses0 < <(compiler_cache_counts)
}

compiler_cache_report() {
  local name=$1 hits misses
  if [[ -z $compiler_cache_on ]]; then
    echo "$name: no compiler cache (ccache is not installed)"
    return 0
  fi
  read -r hits misses < <(compiler_cache_counts)
  hits=$((hits - compiler_cache_hits0))
  misses=$((misses - compiler_cache_misses0))
  if ((hits + misses == 0)); then
    echo "$name: compiler cache: nothing compiled"
  else
    echo "$name: compiler cache: $hits hits, $misses misses ($((100 * hits / (hits + misses))) % hit rate)"
  fi
}

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (override with FUZZ_BUILD_DIR), through the
# compiler cache as scripts/build.sh does, and runs each
# for a bounded number of inputs from its seeds in tests/fuzz/corpus/<target>/. Any crash,
# read past a buffer, undefined behaviour, broken decoder rule or input slower than
# FUZZ_TIMEOUT seconds fails the run; the input that did it is kept in the build folder's
# fuzz-findings/. FUZZ_RUNS sets the inputs per target (default 100000) and FUZZ_SECONDS
# the time a target may take for them (default 60: the image opener reads a whole FAT per
# input and would take minutes); a target's name as argument runs that one only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
"$root/scripts/setup.sh"
source "$root/scripts/compiler-cache.sh"
runs=${FUZZ_RUNS:-100000}
timeout=${FUZZ_TIMEOUT:-10}
seconds=${FUZZ_SECONDS:-60}
targets=(directory_record read_file_reply listing_replies mp3_scan wma_bitrate bus_frame fat_image_open)
(($#)) && targets=("$@")

# Line tables are all the debug information a finding's report needs (function, file, line).
CXX=${FUZZ_CXX:-clang++-14} cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLAYERDESK_FUZZ=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "${compiler_cache_args[@]}" >/dev/null
compiler_cache_begin
cmake --build "$build" --target fuzz_targets -j "$(nproc)"
compiler_cache_report "fuzz build"

findings="$build/fuzz-findings"
mkdir -p "$findings"
failed=()
for t in "${targets[@]}"; do
  # New inputs the fuzzer finds go to a scratch corpus; the seeds in the tree stay as they are.
  scratch=$(mktemp -d)
  log="$findings/$t.log"
  start=$SECONDS
  if "$build/tests/fuzz/${t}_fuzz" -runs="$runs" -max_total_time="$seconds" -timeout="$timeout" \
      -artifact_prefix="$findings/$t-" \
      -print_final_stats=1 "$scratch" "$root/tests/fuzz/corpus/$t" >"$log" 2>&1; then
    done_runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "$runs")
    echo "run-fuzz: $t: $done_runs inputs, no finding ($((SECONDS - start)) s, $(grep -o 'cov: [0-9]*' "$log" | tail -1))"
  else
    echo "run-fuzz: $t: FAILED, see $log" >&2
    grep -E 'ERROR|SUMMARY|fuzz check failed|Test unit written' "$log" >&2 || true
    failed+=("$t")
  fi
  rm -rf "$scratch"
done
if ((${#failed[@]})); then
  echo "run-fuzz: findings in ${failed[*]}" >&2
  exit 1
fi

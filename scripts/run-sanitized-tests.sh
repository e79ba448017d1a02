#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the test suites with AddressSanitizer and UndefinedBehaviorSanitizer (g++) into
# build-sanitize/ (override with SANITIZE_BUILD_DIR), through the compiler cache as
# scripts/build.sh does, and runs them under the sanitizers, the widget suite on Qt's
# offscreen platform included. Any report from either sanitizer ends the test that caused
# it, so the run fails. Only the suites and the programs they start are built.
#
# Left out: desktop_tests (the program itself under a window manager: PlayerDesk
# itself is not built here) and cli_program_tests. Each of its tests starts the simulated player and the
# command-line program as processes of their own and makes audio with SoX and ffmpeg; it is
# the slowest suite by far, and the code it drives runs in-process in the suites kept here.
#
# The system libraries (Qt, GLib, fontconfig, GStreamer) are not built with the sanitizers;
# tests/sanitizers/lsan.supp names the few leaks they report at exit, by library only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
"$root/scripts/setup.sh"
source "$root/scripts/compiler-cache.sh"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0}
export QT_QPA_PLATFORM=offscreen

# The test programs are listed at build time by running them, so the options above are set
# before the build. The same optimisation as the normal build; of the debug information only
# the line tables, which is all a sanitizer's report names (function, file, line) and a
# quarter less compile time.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLAYERDESK_SANITIZE=ON \
  -DPLAYERDESK_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "${compiler_cache_args[@]}" >/dev/null
compiler_cache_begin
cmake --build "$build" --target in_process_suites -j "$(nproc)"
compiler_cache_report "sanitized build"
cd "$build"
# cli_program_tests is not built here, so CTest stands a placeholder test in for its list;
# the desktop and packaging tests run the programs, which are not built here either.
# Also left out: the bus test that starves a receiver of descriptors. The sanitizer runtimes
# need descriptors of their own (UndefinedBehaviorSanitizer checks memory through a pipe),
# so in a starved process they report errors that are not there.
ctest --output-on-failure -j "$(nproc)" --timeout 900 -LE '^(cli_program_tests|desktop_tests|packaging_tests)$' \
  -E '^(cli_program_tests_NOT_BUILT|BusTest\.AReceiverOutOfDescriptorsKeepsListeningAndAnswersOnceTheyAreFree)$'

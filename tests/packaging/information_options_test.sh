#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every program answers --version ("NAME VERSION") and --help (a usage) and ends with status
# 0, without a display and without a player: the window programs are made to use X, which is
# not there, so a window they tried to open would end them with an error instead.
# Usage: information_options_test.sh PROGRAM...
set -euo pipefail
failures=0
for program in "$@"; do
  name=$(basename "$program")
  for option in --version --help; do
    status=0
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb VEXLINK_DEVICE=/nonexistent/player \
      "$program" "$option" 2>&1) || status=$?
    case $option in
    --version) expected="^$name [0-9]+\.[0-9]+$" ;;
    --help) expected="^Usage: " ;;
    esac
    if ((status != 0)) || ! grep -Eq "$expected" <<<"$output"; then
      echo "$name $option: status $status, said: $output"
      failures=$((failures + 1))
    fi
  done
done
((failures == 0)) || exit 1
echo "every program answers --version and --help"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a program's man page from its --help and --version with help2man, gzipped as
# Debian wants it. The commands named after the output get a section each with their own
# --help. The page's date is the release's (SOURCE_DATE_EPOCH), so that builds agree. The
# program's FILES and SEE ALSO come from PROGRAM.h2m beside this script.
# Usage: make-man-page.sh PROGRAM "SUMMARY" OUTPUT.1.gz [COMMAND...]
set -euo pipefail
program=$1 summary=$2 output=$3
shift 3
include=$(mktemp)
page=$(mktemp)
trap 'rm -f "$include" "$page"' EXIT
options=()
if (($#)); then
  options=(--include "$include")
  echo "[COMMANDS]" >"$include"
  for command in "$@"; do
    printf '.SS %s\n.nf\n' "$command" >>"$include"
    # A line that starts with a dot or a quote would read as a request: escape it.
    "$program" "$command" --help | sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/" >>"$include"
    printf '.fi\n' >>"$include"
  done
fi
sections=$(dirname "$0")/$(basename "$program").h2m
[[ -f $sections ]] && options+=(--include "$sections")
help2man --no-info --no-discard-stderr --section 1 --name "$summary" "${options[@]}" \
  --output "$page" "$program"
gzip -9n <"$page" >"$output"

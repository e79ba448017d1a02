#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package's changelog in Debian's format, gzipped: one entry for the release, its items
# taken from the release's section of CHANGELOG.md.
# Usage: make-debian-changelog.sh CHANGELOG.md VERSION "NAME <ADDRESS>" DATE OUTPUT.gz
set -euo pipefail
changelog=$1 version=$2 maintainer=$3 date=$4 output=$5
items=$(awk -v heading="## $version " '
  index($0, heading) == 1 { inside = 1; next }
  /^## / { inside = 0 }
  inside && /^- / { sub(/^- /, ""); print }
' "$changelog")
[[ -n "$items" ]] || { echo "make-debian-changelog: no items for $version in $changelog" >&2; exit 1; }
{
  echo "playerdesk ($version) unstable; urgency=medium"
  echo
  while IFS= read -r item; do
    # Wrapped at 78 columns: "  * " before the first line, four spaces before the others.
    fold -s -w 74 <<<"$item" | sed -e 's/ *$//' -e '1s/^/  * /' -e '2,$s/^/    /'
  done <<<"$items"
  echo
  echo " -- $maintainer  $(LC_ALL=C date -u -R -d "$date")"
} | gzip -9n >"$output"

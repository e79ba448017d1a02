#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package's changelog in Debian's format: one entry for each release of CHANGELOG.md
# (a heading "## VERSION (DATE)"), newest first, its items taken from the release's
# section. The newest release must be VERSION of DATE, the version and date the build
# declares. Gzipped when OUTPUT ends in .gz (the changelog of `cmake --install`); the plain
# text is debian/changelog, which the packaging tests compare with this script's output:
#   packaging/make-debian-changelog.sh CHANGELOG.md 1.26 "NAME <ADDRESS>" 2026-12-16 debian/changelog
# Usage: make-debian-changelog.sh CHANGELOG.md VERSION "NAME <ADDRESS>" DATE OUTPUT[.gz]
set -euo pipefail
changelog=$1 version=$2 maintainer=$3 date=$4 output=$5
fail() {
  echo "make-debian-changelog: $*" >&2
  exit 1
}

# The releases: "VERSION DATE" a line, in the file's order (newest first).
releases=$(sed -n 's/^## \([0-9][0-9.]*\) (\([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\))$/\1 \2/p' "$changelog")
[[ -n "$releases" ]] || fail "no release in $changelog"
read -r newest newest_date <<<"$releases"
[[ "$newest" == "$version" ]] || fail "the newest release in $changelog is $newest, not $version"
[[ "$newest_date" == "$date" ]] || fail "$changelog dates $version $newest_date, not $date"

entries() {
  local first=1 release day items
  while read -r release day; do
    items=$(awk -v heading="## $release (" '
      index($0, heading) == 1 { inside = 1; next }
      /^## / { inside = 0 }
      inside && /^- / { sub(/^- /, ""); print }
    ' "$changelog")
    [[ -n "$items" ]] || fail "no items for $release in $changelog"
    ((first)) || echo
    first=0
    echo "playerdesk ($release) unstable; urgency=medium"
    echo
    while IFS= read -r item; do
      # Wrapped at 78 columns: "  * " before the first line, four spaces before the others.
      fold -s -w 74 <<<"$item" | sed -e 's/ *$//' -e '1s/^/  * /' -e '2,$s/^/    /'
    done <<<"$items"
    echo
    echo " -- $maintainer  $(LC_ALL=C date -u -R -d "$day")"
  done <<<"$releases"
}

if [[ "$output" == *.gz ]]; then
  entries | gzip -9n >"$output"
else
  entries >"$output"
fi

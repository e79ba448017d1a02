#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package's own files say what the build says: debian/changelog is the changelog
# made from CHANGELOG.md (every release, the newest the project's version and release
# date), debian/copyright the copyright the build configures from packaging/copyright.in,
# and debian/control names the build's maintainer and home page.
# Usage: debian_files_test.sh SOURCE-DIR VERSION "NAME <ADDRESS>" RELEASE-DATE HOMEPAGE BUILT-COPYRIGHT
set -euo pipefail
source_dir=$1 version=$2 maintainer=$3 date=$4 homepage=$5 copyright=$6
work=$(mktemp -d "${TMPDIR:-/tmp}/debian-files-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

if ! bash "$source_dir/packaging/make-debian-changelog.sh" "$source_dir/CHANGELOG.md" "$version" "$maintainer" \
  "$date" "$work/changelog"; then
  fail "no changelog can be made from CHANGELOG.md for $version of $date"
elif ! diff -u "$source_dir/debian/changelog" "$work/changelog"; then
  fail "debian/changelog is not the one of CHANGELOG.md; make it again with:" \
    "packaging/make-debian-changelog.sh CHANGELOG.md $version \"$maintainer\" $date debian/changelog"
fi
diff -u "$source_dir/debian/copyright" "$copyright" ||
  fail "debian/copyright is not packaging/copyright.in as the build fills it in (the build's: $copyright)"
[[ "$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")" == "$maintainer" ]] ||
  fail "debian/control's maintainer is not $maintainer"
[[ "$(sed -n 's/^Homepage: //p' "$source_dir/debian/control")" == "$homepage" ]] ||
  fail "debian/control's home page is not $homepage"

((failures == 0)) || exit 1
echo "debian/changelog, debian/copyright and debian/control agree with the build"

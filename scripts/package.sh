#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package playerdesk_<version>_amd64.deb into the project's folder, quickly,
# on this machine: dpkg-buildpackage -b with the packaging of debian/ (Debian's flags with
# every hardening feature, NDEBUG, the programs stripped by dh_strip, the dependencies
# found by dpkg-shlibdeps), from a copy of the project's files in build-package/ (override
# with PACKAGE_BUILD_DIR), through the compiler cache. The test suite is left out
# (DEB_BUILD_OPTIONS=nocheck) unless PACKAGE_TESTS=1: scripts/run-tests.sh runs it.
# scripts/build-debian-package.sh builds the same package as Debian's builders do, in a
# clean root with its test suite; this one takes the packages this machine has installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PACKAGE_BUILD_DIR:-$root/build-package}
"$root/scripts/setup.sh"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
tree=$build/playerdesk-$version

# The project's files (those git knows of, and new ones it does not ignore) as the source
# tree. The build folder inside it is kept (and dpkg-buildpackage told not to clean it
# first), and tar keeps the files' times, so a second build compiles only what changed.
mkdir -p "$tree"
find "$tree" -mindepth 1 -maxdepth 1 ! -name obj-\* -exec rm -rf {} +
git -C "$root" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    if [[ -e $root/$file || -L $root/$file ]]; then printf '%s\0' "$file"; fi
  done | tar -C "$root" --null -T - -cf - | tar -C "$tree" -xf -

options="parallel=$(nproc)"
profiles=()
if [[ "${PACKAGE_TESTS:-0}" != 1 ]]; then
  options+=" nocheck"
  profiles=(-Pnocheck)
fi
source "$root/scripts/compiler-cache.sh"
compiler_cache_begin
launcher=
if [[ -n $compiler_cache_on ]]; then launcher=ccache; fi
# The compiler cache as scripts/compiler-cache.sh sets it, for the copy's folder, and named
# by its folder: debhelper gives the build a HOME of its own.
(cd "$tree" && env DEB_BUILD_OPTIONS="$options" CMAKE_CXX_COMPILER_LAUNCHER=$launcher \
  CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}" \
  CCACHE_BASEDIR="$tree" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 \
  CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}" \
  dpkg-buildpackage -us -uc -b --no-pre-clean "${profiles[@]}" >"$build/dpkg-buildpackage.log" 2>&1) ||
  { tail -40 "$build/dpkg-buildpackage.log"; echo "package: dpkg-buildpackage failed (the log: $build/dpkg-buildpackage.log)" >&2; exit 1; }
compiler_cache_report package
cp "$build/playerdesk_${version}_amd64.deb" "$root/"
echo "package: $root/playerdesk_${version}_amd64.deb"

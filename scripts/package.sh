#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package playerdesk_<version>_amd64.deb into the project's folder: a
# release build for /usr (into build-package/, override with PACKAGE_BUILD_DIR) with
# Debian's hardening flags, installed stripped by CPack, the dependencies found by
# dpkg-shlibdeps.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PACKAGE_BUILD_DIR:-$root/build-package}
"$root/scripts/setup.sh"
source "$root/scripts/compiler-cache.sh"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Debian's flags choose the optimisation (-O2, as every Debian package) in place of the
# release type's -O3.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DPLAYERDESK_TESTS=OFF -DPLAYERDESK_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "${compiler_cache_args[@]}" >/dev/null
compiler_cache_begin
cmake --build "$build" -j "$(nproc)"
compiler_cache_report package
(cd "$build" && cpack -G DEB -B "$build/cpack" >/dev/null)
package=$(ls "$build"/cpack/playerdesk_*.deb)
cp "$package" "$root/"
echo "package: $root/$(basename "$package")"

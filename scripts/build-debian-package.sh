#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages as a Debian builder does, on this machine:
#   1. a clean Debian root (debootstrap --variant=buildd bookworm) with the package's
#      Build-Depends installed by apt-get build-dep, kept in the cache folder
#      (~/.cache/playerdesk/debian-root/) and made again only when what it is made of
#      changes: the suite, the mirrors, debootstrap's version or debian/control's
#      Build-Depends;
#   2. each build in a throw-away layer over that root (overlayfs, so the kept root stays
#      clean), in a mount, PID and network namespace of its own: no network, nothing
#      mounted outside it, no process left behind, whatever way the build ends;
#   3. as an ordinary user of the root, with HOME=/nonexistent, no display, no session bus
#      and no runtime folder: the source package made from the project's files
#      (dpkg-source -b), unpacked again (dpkg-source -x) and built from there with
#      dpkg-buildpackage -us -uc -b, its test suite run by dh_auto_test;
#   4. lintian on the source and binary packages: an error or a warning fails;
#   5. the results (.dsc, .tar.xz, .deb, .buildinfo, .changes and the build's log) copied
#      into the project's folder, or the folder given.
# The compiler cache (~/.cache/ccache or $CCACHE_DIR) is shared with the root, so a second
# build compiles only what changed: the build's user is the cache's owner, or, for a cache
# of root's, a user of the cache's group (the cache is then made group-writable once).
# Usage: build-debian-package.sh [RESULTS-FOLDER]
# Needs root (debootstrap, chroot, mounts); run as another user it asks sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

suite=bookworm
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
security_mirror=${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
# The builder's own tool beside the Build-Depends: the compiler cache.
builder_packages=(ccache)
# The user the package is built as when the compiler cache is root's.
builder_id=2626

log() { echo "debian-package: $*"; }
fail() {
  echo "debian-package: $*" >&2
  exit 1
}

# --- inside the namespaces (the script runs itself there through unshare) -------------------

# Mounts what a chroot needs: its own /proc (of the PID namespace), /sys read-only, a
# pseudo-terminal instance and /dev/shm of its own. The root's /dev holds the device nodes
# debootstrap made.
mount_system() {
  local r=$1
  mount -t proc proc "$r/proc"
  mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$r/sys"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$r/dev/pts"
  mount --bind "$r/dev/pts/ptmx" "$r/dev/ptmx"
  mkdir -p "$r/dev/shm"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$r/dev/shm"
}

# Unmounts ROOT and everything mounted below it, the deepest first. (The namespace's end
# would unmount them too; this leaves nothing for it to do.)
unmount_all() {
  local r=$1 mounts mount
  mapfile -t mounts < <(awk -v r="$r" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts | sort -r)
  for mount in "${mounts[@]}"; do
    umount "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null || true
  done
}

# inside_prepare ROOT DEB-CACHE BUILD-DEPS-FOLDER: installs the builder's packages and the
# Build-Depends into a freshly bootstrapped root (with the network, which only this step
# uses). Downloaded packages are kept in DEB-CACHE for the next root.
inside_prepare() {
  local r=$1 debs=$2 deps=$3
  trap "unmount_all '$r'" EXIT
  mount_system "$r"
  mkdir -p "$r/var/cache/apt/archives" "$r/tmp/build-deps"
  mount --bind "$debs" "$r/var/cache/apt/archives"
  mount --bind "$deps" "$r/tmp/build-deps"
  local apt=(chroot "$r" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8)
  "${apt[@]}" apt-get update -q
  "${apt[@]}" apt-get install -y -q "${builder_packages[@]}"
  "${apt[@]}" apt-get build-dep -y -q /tmp/build-deps
  "${apt[@]}" apt-get autoclean -q
}

# inside_build LOWER WORK SOURCE-LIST CCACHE-DIR UID GID RESULTS VERSION: one build in a
# throw-away layer over the kept root LOWER, without the network.
inside_build() {
  local lower=$1 work=$2 files=$3 ccache_dir=$4 uid=$5 gid=$6 results=$7 version=$8
  local r=$work/root
  trap "unmount_all '$r'" EXIT
  mkdir -p "$r" "$work/upper" "$work/overlay-work"
  if ! mount -t overlay overlay -o "lowerdir=$lower,upperdir=$work/upper,workdir=$work/overlay-work" "$r" 2>/dev/null; then
    log "no overlayfs here: the build works on a copy of the root"
    cp -a "$lower/." "$r/"
  fi
  mount_system "$r"
  mkdir -p "$r/ccache"
  mount --bind "$ccache_dir" "$r/ccache"
  ip link set lo up

  # The builder: an ordinary user without a home folder, of the compiler cache's owner or
  # group.
  chroot "$r" groupadd --non-unique --gid "$gid" builder
  chroot "$r" useradd --non-unique --uid "$uid" --gid "$gid" --home-dir /nonexistent --no-create-home \
    --shell /bin/bash builder

  # The project's files (those git knows of, and new ones it does not ignore) as the
  # source tree.
  local tree=$r/build/source/playerdesk-$version
  mkdir -p "$tree"
  tar -C "$root" --null -T "$files" -cf - | tar -C "$tree" -xf -
  chown -R "$uid:$gid" "$r/build"

  local jobs status
  jobs=$(nproc)
  set +e
  chroot --userspec="$uid:$gid" "$r" env -i \
    PATH=/usr/local/bin:/usr/bin:/bin HOME=/nonexistent USER=builder LOGNAME=builder \
    DEB_BUILD_OPTIONS="parallel=$jobs" \
    CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR=/ccache CCACHE_BASEDIR=/build CCACHE_NOHASHDIR=1 \
    CCACHE_DEPEND=1 CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}" \
    CCACHE_UMASK=002 \
    bash -euo pipefail -c '
      cd /build/source
      dpkg-source -b "playerdesk-$1"
      cd /build
      dpkg-source -x "source/playerdesk_$1.dsc" "playerdesk-$1"
      cd "playerdesk-$1"
      dpkg-buildpackage -us -uc -b
    ' build "$version" 2>&1 | tee "$r/build/build.log" |
    grep --line-buffered -E '^   (dh_|debian/rules )|^dpkg-(source|buildpackage|genbuildinfo|genchanges|deb): '
  status=${PIPESTATUS[0]}
  set -e
  local log=$results/playerdesk_${version}_amd64.build
  cp "$r/build/build.log" "$log"
  # What the test suite said of itself: its summary, the tests it did not run and why.
  sed -n '/tests passed, .* tests failed out of/,/^Total Test time/p' "$log"
  sed -n '/^The following tests did not run:/,/^$/p;/^The following tests FAILED:/,/^Errors while running CTest/p' "$log"
  if ((status != 0)); then
    tail -60 "$log"
    fail "dpkg-buildpackage failed (the log: $log)"
  fi
  cp "$r"/build/source/playerdesk_"$version".{dsc,tar.xz} "$r"/build/*.deb "$r"/build/*.buildinfo "$r"/build/*.changes \
    "$results/"
}

case ${1:-} in
--inside-prepare)
  shift
  inside_prepare "$@"
  exit
  ;;
--inside-build)
  shift
  root=$1
  shift
  inside_build "$@"
  exit
  ;;
esac

# --- on the machine -----------------------------------------------------------------------
# namespaced UNSHARE-ARGS...: runs unshare in the background and waits for it. unshare
# ignores SIGINT and SIGTERM while it waits, so a SIGINT or SIGTERM to this script ends the
# namespace's first process at once, and with it every process and mount in there.
namespace=
namespaced() {
  unshare "$@" &
  namespace=$!
  local status=0
  wait "$namespace" || status=$?
  namespace=
  return "$status"
}
end_namespace() {
  [[ -n $namespace ]] || return 0
  local first
  first=$(ps -o pid= --ppid "$namespace" || true)
  if [[ -n $first ]]; then kill -KILL $first 2>/dev/null || true; fi
  wait "$namespace" 2>/dev/null || true
}
trap 'end_namespace; exit 130' INT
trap 'end_namespace; exit 143' TERM

results=$(realpath -m "${1:-$root}")
if (($(id -u) != 0)); then
  log "needs root for debootstrap, chroot and mounts: asking sudo"
  exec sudo env PLAYERDESK_CACHE_HOME="${XDG_CACHE_HOME:-$HOME/.cache}" \
    CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}" \
    PLAYERDESK_RESULTS_OWNER="$(id -u):$(id -g)" bash "$0" "$results"
fi
cache_home=${PLAYERDESK_CACHE_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}}
roots=$cache_home/playerdesk/debian-root
ccache_dir=${CCACHE_DIR:-$cache_home/ccache}
"$root/scripts/setup.sh" debootstrap debian-archive-keyring dpkg-dev lintian ccache iproute2
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
mkdir -p "$results" "$roots" "$ccache_dir"
start=$SECONDS

# --- the kept root, made when what it is made of changed
build_depends=$(awk '
  /^$/ { exit }
  /^Build-Depends/ { inside = 1; print; next }
  inside && /^[ \t]/ { print; next }
  { inside = 0 }
' "$root/debian/control")
key=$(printf '%s\n' "$suite" "$mirror" "$security_mirror" "$(dpkg-query -W -f='${Version}' debootstrap)" \
  "${builder_packages[*]}" "$build_depends" | sha256sum | cut -c1-16)
kept=$roots/root-$key
if [[ -d $kept ]]; then
  log "the Debian root is kept from before ($kept)"
else
  log "making the Debian root $kept (debootstrap $suite, then the Build-Depends)"
  partial=$roots/partial-$key
  deps=$roots/build-deps-$key
  trap 'rm -rf "$partial" "$deps"' EXIT
  rm -rf "$roots"/partial-* "$roots"/build-deps-*
  mkdir -p "$roots/debs" "$deps/debian"
  cp "$root/debian/control" "$root/debian/changelog" "$deps/debian/"
  debootstrap --variant=buildd --cache-dir="$roots/debs" "$suite" "$partial" "$mirror" >"$roots/debootstrap.log" 2>&1 ||
    { tail -30 "$roots/debootstrap.log"; fail "debootstrap failed"; }
  cat >"$partial/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security_mirror $suite-security main
EOF
  # As Debian's builders: no recommended packages, and no services started by a package's
  # installation.
  printf 'APT::Install-Recommends "false";\nAPT::Install-Suggests "false";\n' >"$partial/etc/apt/apt.conf.d/90builder"
  printf '#!/bin/sh\nexit 101\n' >"$partial/usr/sbin/policy-rc.d"
  chmod 755 "$partial/usr/sbin/policy-rc.d"
  cp /etc/resolv.conf "$partial/etc/resolv.conf"
  namespaced --mount --pid --fork --kill-child -- bash "$0" --inside-prepare "$partial" "$roots/debs" "$deps" \
    >"$roots/prepare.log" 2>&1 || { tail -30 "$roots/prepare.log"; fail "the Build-Depends could not be installed"; }
  rm -f "$partial/etc/resolv.conf"
  rm -rf "$roots"/root-*
  mv "$partial" "$kept"
  rm -rf "$deps"
  trap - EXIT
fi
prepared=$SECONDS
log "Debian root ready in $((prepared - start)) s"

# --- the compiler cache, shared with the build's user
owner=$(stat -c %u "$ccache_dir")
if ((owner != 0)); then
  uid=$owner gid=$(stat -c %g "$ccache_dir")
else
  # A cache of root's: its folders and files get the builder's group and are writable by
  # it, new folders keep that group (setgid), and ccache writes everything group-writable
  # (umask 002 in the cache's own settings, for root's builds too).
  uid=$builder_id gid=$builder_id
  find "$ccache_dir" \! -group "$gid" -exec chgrp -h "$gid" {} +
  find "$ccache_dir" -type d \! -perm -2070 -exec chmod g+rwxs {} +
  find "$ccache_dir" -type f \! -perm -0060 -exec chmod g+rw {} +
  grep -q '^umask' "$ccache_dir/ccache.conf" 2>/dev/null || echo 'umask = 002' >>"$ccache_dir/ccache.conf"
fi
export CCACHE_DIR=$ccache_dir
source "$root/scripts/compiler-cache.sh"
compiler_cache_begin

# --- the build, in a throw-away layer over the kept root
work=$(mktemp -d "${TMPDIR:-/var/tmp}/playerdesk-debian-XXXXXX")
trap 'rm -rf "$work"' EXIT
git -c safe.directory="$root" -C "$root" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    if [[ -e $root/$file || -L $root/$file ]]; then printf '%s\0' "$file"; fi
  done >"$work/files"
status=0
namespaced --mount --net --pid --fork --kill-child -- \
  bash "$0" --inside-build "$root" "$kept" "$work" "$work/files" "$ccache_dir" "$uid" "$gid" "$results" "$version" ||
  status=$?
rm -rf "$work"
trap - EXIT
((status == 0)) || exit "$status"
built=$SECONDS
compiler_cache_report debian-package
log "dpkg-buildpackage in the clean root took $((built - prepared)) s"

# --- lintian on the source and the binary packages: no error, no warning. The
# informational tags it may still give are explained in scripts/check-package.sh.
cd "$results"
set +e
lintian --fail-on error,warning --display-info "playerdesk_$version.dsc" "playerdesk_${version}_amd64.changes" 2>&1 |
  grep -v "root privileges" | tee "playerdesk_${version}_lintian.txt"
lintian_status=${PIPESTATUS[0]}
set -e
((lintian_status == 0)) || fail "lintian reports errors or warnings"
log "lintian: no error, no warning (in $((SECONDS - built)) s)"
if [[ -n ${PLAYERDESK_RESULTS_OWNER:-} ]]; then
  chown "$PLAYERDESK_RESULTS_OWNER" playerdesk*_"$version"*
fi
log "results in $results: $(ls playerdesk*_"$version"* | tr '\n' ' ')"
log "the whole build took $((SECONDS - start)) s"

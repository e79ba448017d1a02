#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the project needs, only those that are missing. Package
# names as arguments install those alone (the formatting check needs only clang-format).
# debian/control's Build-Depends are the part of these that building and testing the
# package needs; debhelper builds it, debootstrap makes the clean root of
# scripts/build-debian-package.sh and autopkgtest runs the package's tests
# (scripts/check-package.sh).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools
  libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-libav gstreamer1.0-plugins-ugly
  libspandsp-dev libmp3lame-dev libsamplerate0-dev libsoxr-dev
  dosfstools mtools strace sox ffmpeg
  g++-mingw-w64-x86-64
  clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14
  xvfb xauth fonts-nanum imagemagick python3 openbox x11-utils qt6-translations-l10n
  xdotool pcmanfm-qt dbus-daemon at-spi2-core python3-pyatspi
  sway grim jq qt6-wayland qtwayland5 libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev
  help2man dpkg-dev lintian appstream desktop-file-utils systemd
  debhelper debootstrap autopkgtest
)
(($#)) && packages=("$@")

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# PlayerDesk under a window manager (openbox) on a virtual screen: the window's frame, its
# title bar included, lies inside the screen. Usage: window_placement_test.sh PLAYERDESK
set -euo pipefail
playerdesk=$1
title="jxw Tessaron Zerivod Arora Doredod (Ver 1.26)"
width=1280
height=800

work=$(mktemp -d "${TMPDIR:-/tmp}/placement-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Folders of the test's own: the window and openbox keep their settings and caches there,
# never in the user's HOME (which a package build may not even have).
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
export VEXLINK_DEVICE="$work/no-player"
export QT_QPA_PLATFORM=xcb  # the test suites run on the offscreen platform; this one on X
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

xvfb-run -a -s "-screen 0 ${width}x${height}x24" bash -c '
  set -euo pipefail
  openbox >"$5/openbox.log" 2>&1 &
  # The manager is ready once it names itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  "$1" >"$5/playerdesk.log" 2>&1 &
  window=$!
  for _ in $(seq 100); do
    xwininfo -name "$2" >/dev/null 2>&1 && break
    sleep 0.1
  done
  xwininfo -name "$2" >/dev/null 2>&1 || { echo "no window; PlayerDesk said:"; cat "$5/playerdesk.log"; exit 1; }
  sleep 1  # the manager places and maximizes it
  # The client window, and the frame the manager put around it (_NET_FRAME_EXTENTS: left,
  # right, top, bottom).
  info=$(xwininfo -name "$2")
  id=$(sed -n "s/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p" <<<"$info")
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n "s/.*= *//p" | tr -d " ")
  kill "$window"; wait "$window" 2>/dev/null || true
  [[ -n "$extents" ]] || { echo "the manager gave the window no frame"; exit 1; }
  IFS=, read -r left right top bottom <<<"$extents"
  value() { sed -n "s/^ *$1: *\(-\?[0-9]*\).*/\1/p" <<<"$info"; }
  x=$(( $(value "Absolute upper-left X") - left )); y=$(( $(value "Absolute upper-left Y") - top ))
  w=$(( $(value Width) + left + right )); h=$(( $(value Height) + top + bottom ))
  echo "frame at ${x},${y}, ${w} x ${h} (extents ${extents}) on a $3 x $4 screen"
  ((x >= 0 && y >= 0 && x + w <= $3 && y + h <= $4)) || { echo "the frame is not inside the screen"; exit 1; }
' placement "$playerdesk" "$title" "$width" "$height" "$work"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drag and drop between PlayerDesk and a real file manager (Debian's pcmanfm-qt) on a
# virtual screen, driven by xdotool as a user's mouse would:
#   1. two files dragged from the file manager onto the player file list are downloaded to
#      the player: byte for byte on the memory's image (mtools), the image fsck.fat clean;
#   2. the player's rows dragged out onto the file manager's folder are uploaded and moved
#      there: byte for byte (cmp), the player keeps its files, nothing is left staged.
# Usage: file_manager_drag_test.sh PLAYERDESK PLAYERSIM PLAYERDESK-CLI
# With SHOTS_DIR set, a screenshot of each drag just before its drop is saved there.
set -euo pipefail
if [[ -z "${DRAG_TEST_SCREEN:-}" ]]; then
  # The test itself runs on a virtual screen of its own, without a window manager: the
  # programs place themselves and xdotool moves them side by side.
  DRAG_TEST_SCREEN=1 exec xvfb-run -a -s "-screen 0 1600x900x24" bash "$0" "$@"
fi
playerdesk=$1 playersim=$2 cli=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/fm-drag-XXXXXX")
cleanup() {
  local children
  children=$(jobs -p)
  [[ -n "$children" ]] && kill $children 2>/dev/null
  # The file manager runs under dbus-run-session, which ends without waiting for it, and
  # it writes its settings as it ends: the folder goes once it is gone.
  pkill -f -- "pcmanfm-qt $work/desk" 2>/dev/null
  wait 2>/dev/null || true
  for _ in $(seq 50); do
    pgrep -f -- "pcmanfm-qt $work/desk" >/dev/null || break
    sleep 0.1
  done
  rm -rf "$work"
}
trap cleanup EXIT
test_name="file-manager drag" failure_picture="${TMPDIR:-/tmp}/fm-drag-failure.png"
grab_screen="import -window root"
# shellcheck source=../support/screen_helpers.sh
source "$(dirname "$0")/../support/screen_helpers.sh"
mkdir -p "$work"/{player,config,runtime,cache,desk,originals}
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache"
export VEXLINK_DEVICE="$work/Vexlink0" QT_QPA_PLATFORM=xcb
staging="$XDG_CACHE_HOME/PlayerDesk/drag-out"

on_player() { "$cli" ls | grep -q -- "$1"; }
files_in() { (($(find "$1" -type f | wc -l) == $2)); }
shot() { if [[ -n "${SHOTS_DIR:-}" ]]; then import -window root "$SHOTS_DIR/$1"; fi; }
# drag X0 Y0 X1 Y1 SHOT [KEY]: press at X0,Y0, move in steps to X1,Y1 and release there,
# holding KEY (a modifier) for the drop; the caller lets KEY go once the drop is taken (a
# busy file manager may look at the keys a while after the release).
drag() {
  xdotool mousemove "$1" "$2" sleep 0.3 mousedown 1 sleep 0.2
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8)) sleep 0.15
  done
  if [[ -n "${6:-}" ]]; then xdotool keydown "$6"; fi
  xdotool mousemove "$3" "$4" sleep 0.5
  shot "$5"
  xdotool mouseup 1
}

# The player with two files, the file manager's folder with two others.
"$playersim" --dir "$work/player" >"$work/playersim.log" 2>&1 &
wait_for test -S "$VEXLINK_DEVICE" || fail "the simulated player did not start"
# random_mp3 SIZE FILE: random bytes behind a frame sync at offset 0, so that the MP3 check
# of a download sends the file as it is (random bytes alone now and then hold no even frame
# sync in their first 21504 bytes, and the player would get them shortened).
random_mp3() { { printf '\xff\xfb'; head -c $(($1 - 2)) /dev/urandom; } >"$2"; }
random_mp3 90000 "$work/originals/onplayer1.mp3"
random_mp3 310001 "$work/originals/onplayer2.mp3"
random_mp3 150000 "$work/originals/fromdesk1.mp3"
random_mp3 420003 "$work/originals/fromdesk2.mp3"
"$cli" put "$work/originals/onplayer1.mp3" "$work/originals/onplayer2.mp3" >/dev/null 2>&1
cp "$work/originals/fromdesk1.mp3" "$work/originals/fromdesk2.mp3" "$work/desk/"

# pcmanfm-qt in icon view without its side pane, so that the folder's items start at a
# known place.
mkdir -p "$XDG_CONFIG_HOME/pcmanfm-qt/default"
printf '[Window]\nShowMenuBar=false\nSidePaneVisible=false\n[FolderView]\nMode=icon\n' \
  >"$XDG_CONFIG_HOME/pcmanfm-qt/default/settings.conf"

"$playerdesk" >"$work/playerdesk.log" 2>&1 &
wait_for xdotool search --name "Ver 1.26" || fail "PlayerDesk showed no window"
sleep 1
window=$(xdotool search --name "Ver 1.26" | head -1)
xdotool windowsize "$window" 1000 900 windowmove "$window" 0 0
dbus-run-session -- pcmanfm-qt "$work/desk" >"$work/pcmanfm-qt.log" 2>&1 &
wait_for xdotool search --name "^desk$" || fail "the file manager showed no window"
sleep 1
manager=$(xdotool search --name "^desk$" | head -1)
xdotool windowsize "$manager" 600 900 windowmove "$manager" 1000 0
sleep 1.5

# Points of the two windows on the 1600x900 screen (Debian 12's fonts and styles).
first_item=(1060 120)     # the file manager's first item
manager_space=(1400 600)  # an empty place of its folder
player_row=(604 509)      # the player file list's first row
player_space=(700 700)    # an empty place of the player file list
box_ok=(604 428)          # the OK button of the box PlayerDesk shows after a command

# 1. From the file manager onto the player list: both files selected, the first dragged.
xdotool mousemove "${first_item[@]}" click 1 sleep 0.2 key ctrl+a sleep 0.3
drag "${first_item[@]}" "${player_space[@]}" drag-in.png
wait_for on_player fromdesk2.mp3 || fail "the dropped files did not reach the player"
sleep 1
xdotool mousemove "${box_ok[@]}" click 1 sleep 0.5

# 2. The player's rows out onto the file manager's folder, the drop made a move (Shift).
rm "$work/desk/fromdesk1.mp3" "$work/desk/fromdesk2.mp3"
xdotool mousemove "${player_row[@]}" click 1 sleep 0.2 key ctrl+a sleep 0.3
drag "${player_row[@]}" "${manager_space[@]}" drag-out.png shift
wait_for files_in "$work/desk" 4 || fail "the dragged rows did not reach the folder"
xdotool keyup shift
wait_for files_in "$staging" 0 || fail "files are left in the staging folder: $(find "$staging" -type f)"

# Byte for byte both ways; the player keeps every file; its image is sound.
image="$work/player/internal.img"
for name in onplayer1.mp3 onplayer2.mp3 fromdesk1.mp3 fromdesk2.mp3; do
  cmp "$work/originals/$name" "$work/desk/$name" || fail "$name in the folder differs"
  mcopy -n -o -i "$image" "::$name" "$work/from-image" || fail "$name is not on the image"
  cmp "$work/originals/$name" "$work/from-image" || fail "$name on the image differs"
done
PATH=$PATH:/usr/sbin:/sbin fsck.fat -n "$image" >"$work/fsck.log" 2>&1 || fail "fsck.fat finds faults in the image"
[[ -z "$(find "$staging" -mindepth 1)" ]] || fail "the staging folder is not empty: $(find "$staging" -mindepth 1)"
echo "file-manager drag: both drags byte for byte, the image clean, nothing staged"

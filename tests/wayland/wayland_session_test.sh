#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# PlayerDesk in a Wayland session: the real program under a real compositor (Debian's sway,
# headless) beside a real file manager (pcmanfm-qt), driven by a pointer and a keyboard of
# the compositor's virtual-input protocols (wayland_input), pictures by grim:
#   1. a DownLoad and an UpLoad by the command bar;
#   2. the row drag both ways between the lists, its picture under the pointer;
#   3. the player's rows dragged out onto the file manager's folder and moved there;
#   4. files dragged from the file manager onto the player list;
#   5. a second start brings the first window forward with the launcher's token;
#   6. F1 with a browser that fails opens the program's own help window.
# Byte for byte on the player's image (mtools) and in the folders (cmp), the image
# fsck.fat clean, nothing left staged. sway refuses to run as root: as root, the test runs
# itself as an ordinary user of its own.
# Usage: wayland_session_test.sh PLAYERDESK PLAYERSIM PLAYERDESK-CLI WAYLAND-INPUT
# With SHOTS_DIR set, a picture of each step is saved there.
set -euo pipefail
user=playerdesk-wayland
if [[ $(id -u) == 0 ]]; then
  id -u "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
  # The programs go into a folder of that user's (the build folder may be closed to others).
  stage=$(mktemp -d "${TMPDIR:-/tmp}/wayland-session-XXXXXX")
  trap 'rm -rf "$stage"' EXIT
  mkdir -p "$stage/bin"
  cp "$1" "$(dirname "$1")/SoundShift" "$(dirname "$1")"/*.htm "$2" "$3" "$4" "$stage/bin/"
  cp "$0" "$stage/test.sh"
  cp "$(dirname "$0")/../support/screen_helpers.sh" "$stage/"
  if [[ -n "${SHOTS_DIR:-}" ]]; then chmod a+rwx "$SHOTS_DIR"; fi
  chown -R "$user:" "$stage"
  status=0
  runuser -u "$user" -- env -i PATH="$PATH" LANG=C.UTF-8 ${SHOTS_DIR:+SHOTS_DIR="$SHOTS_DIR"} \
    WAYLAND_TEST_STAGE="$stage" bash "$stage/test.sh" "$stage/bin/$(basename "$1")" \
    "$stage/bin/$(basename "$2")" "$stage/bin/$(basename "$3")" "$stage/bin/$(basename "$4")" || status=$?
  exit $status
fi
playerdesk=$1 playersim=$2 cli=$3 input=$4

work=$(mktemp -d "${WAYLAND_TEST_STAGE:-${TMPDIR:-/tmp}}/session-XXXXXX")
cleanup() {
  local children
  children=$(jobs -p)
  if [[ -n "$children" ]]; then kill $children 2>/dev/null || true; fi
  pkill -u "$(id -u)" -f -- "pcmanfm-qt $work/desk" 2>/dev/null || true
  wait 2>/dev/null || true
  for _ in $(seq 50); do
    pgrep -u "$(id -u)" -f -- "pcmanfm-qt $work/desk" >/dev/null || break
    sleep 0.1
  done
  rm -rf "$work"
}
trap cleanup EXIT
test_name="wayland session" failure_picture="${TMPDIR:-/tmp}/wayland-session-failure.png"
grab_screen="grim"
# shellcheck source=../support/screen_helpers.sh
source "${WAYLAND_TEST_STAGE:-$(dirname "$0")/../support}/screen_helpers.sh"
mkdir -p "$work"/{home,player,config,runtime,cache,desk,pc,originals}
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache"
export VEXLINK_DEVICE="$work/Vexlink0"
staging="$XDG_CACHE_HOME/PlayerDesk/drag-out"
width=1600 height=900

shot() { if [[ -n "${SHOTS_DIR:-}" ]]; then grim "$SHOTS_DIR/$1"; fi; }

# --- the compositor: one output, no borders, activation requests obeyed (sway's default
# only marks the window urgent), no Xwayland (every program here is a Wayland client).
cat >"$work/sway.conf" <<EOF
output HEADLESS-1 resolution ${width}x${height} position 0 0
default_border none
default_floating_border none
focus_on_window_activation focus
xwayland disable
for_window [app_id="pcmanfm-qt"] floating enable, resize set 600 900, move position 1000 0
EOF
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
wait_for test -S "$XDG_RUNTIME_DIR/wayland-1" || fail "sway did not start"
export WAYLAND_DISPLAY=wayland-1 QT_QPA_PLATFORM=wayland
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
export SWAYSOCK

coproc INPUT { "$input" "$width" "$height" 2>"$work/input.log"; }
# say COMMAND: a pointer or key action, answered once the compositor took it.
say() {
  local reply
  echo "$*" >&"${INPUT[1]}"
  read -r reply <&"${INPUT[0]}" || fail "the input client ended"
  [[ $reply == ok ]] || fail "the input client answered '$reply' to '$*'"
}
click() { say move "$1" "$2"; sleep 0.2; say click; sleep 0.3; }
# drag X0 Y0 X1 Y1 SHOT: press at X0,Y0, move in steps to X1,Y1 and release there.
drag() {
  say move "$1" "$2"
  sleep 0.6  # a press soon after a click would be a double click
  say press
  sleep 0.2
  for step in 1 2 3 4 5 6 7 8; do
    say move $(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8))
    sleep 0.15
  done
  sleep 0.5
  shot "$5"
  say release
}
key() { say key "$1"; sleep 0.2; }
select_all() { say keydown Control_L; say key a; say keyup Control_L; sleep 0.3; }
tree() { swaymsg -t get_tree; }
# The windows of the compositor: app id, title, rectangle, whether focused.
focused_title() { tree | jq -r '.. | objects | select(.focused? == true and .type? != "workspace") | .name'; }
windows_of() { tree | jq -r --arg app "$1" '[.. | objects | select(.app_id? == $app)] | length'; }
main_title="jxw Tessaron Zerivod Arora Doredod (Ver 1.26)"
has_window() { (($(windows_of "$1") >= 1)); }
has_focus() { [[ "$(focused_title)" == "$1" ]]; }
box_open() { (($(windows_of playerdesk) > 1)); }
box_closed() { (($(windows_of playerdesk) == 1)); }
# Closes the box the window shows with its button (OK, at its lower right corner).
answer_box() {
  wait_for box_open || fail "no box came ($1)"
  sleep 0.5
  local box
  box=$(tree | jq -r '[.. | objects | select(.app_id? == "playerdesk")] | sort_by(.rect.width) | .[0].rect |
    "\(.x + .width - 50) \(.y + .height - 24)"')
  # shellcheck disable=SC2086
  click $box
  wait_for box_closed || fail "the box stays open ($1)"
}
on_player() { "$cli" ls | grep -q -- "$1"; }
files_in() { (($(find "$1" -type f | wc -l) == $2)); }

# --- the player with two files; a PC folder with two (the window opens in it); the file
# manager's folder with two. Random bytes behind a frame sync, so that the MP3 check of a
# download sends them as they are.
"$playersim" --dir "$work/player" >"$work/playersim.log" 2>&1 &
wait_for test -S "$VEXLINK_DEVICE" || fail "the simulated player did not start"
random_mp3() { { printf '\xff\xfb'; head -c $(($1 - 2)) /dev/urandom; } >"$2"; }
random_mp3 90000 "$work/originals/onplayer1.mp3"
random_mp3 310001 "$work/originals/onplayer2.mp3"
random_mp3 150000 "$work/originals/frompc.mp3"
random_mp3 70000 "$work/originals/rowdrag.mp3"
random_mp3 120000 "$work/originals/fromdesk1.mp3"
random_mp3 220003 "$work/originals/fromdesk2.mp3"
"$cli" put "$work/originals/onplayer1.mp3" "$work/originals/onplayer2.mp3" >/dev/null 2>&1
cp "$work/originals/frompc.mp3" "$work/originals/rowdrag.mp3" "$work/pc/"
settings="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications"
mkdir -p "$settings"
printf '[PATH]\nDIRECTORY=%s/\n' "$work/pc" >"$settings/$main_title.conf"
mkdir -p "$XDG_CONFIG_HOME/pcmanfm-qt/default"
printf '[Window]\nShowMenuBar=false\nSidePaneVisible=false\n[FolderView]\nMode=icon\n' \
  >"$XDG_CONFIG_HOME/pcmanfm-qt/default/settings.conf"
# F1's browser: the desktop names one, and it fails (a browser that cannot start its window).
mkdir -p "$work/bin" "$work/share/applications"
printf '#!/bin/sh\necho failing-browser.desktop\n' >"$work/bin/xdg-mime"
printf '#!/bin/sh\necho "$@" >"%s/browser-was-started"\nexit 1\n' "$work" >"$work/bin/failing-browser"
chmod 755 "$work/bin/xdg-mime" "$work/bin/failing-browser"
printf '[Desktop Entry]\nType=Application\nName=Failing\nExec=failing-browser %%u\n' \
  >"$work/share/applications/failing-browser.desktop"

PATH="$work/bin:$PATH" XDG_DATA_DIRS="$work/share:/usr/share" "$playerdesk" >"$work/playerdesk.log" 2>&1 &
wait_for has_window playerdesk || fail "PlayerDesk showed no window"
window=$(tree | jq '[.. | objects | select(.app_id? == "playerdesk")][0].id')
swaymsg "[con_id=$window] floating enable, resize set 1000 900, move position 0 0" >/dev/null
dbus-run-session -- pcmanfm-qt "$work/desk" >"$work/pcmanfm-qt.log" 2>&1 &
wait_for has_window pcmanfm-qt || fail "the file manager showed no window"
sleep 2

# Points of the two windows on the 1600x900 output (Debian 12's fonts and styles).
download=(60 40)        # the DownLoad button
upload=(158 40)         # the UpLoad button
pc_row=(400 110)        # the PC file list's first row
pc_second_row=(400 124)
pc_space=(700 300)      # an empty place of the PC file list
player_row=(604 509)    # the player file list's first row
player_space=(700 700)  # an empty place of the player file list
first_item=(1060 120)   # the file manager's first item
manager_space=(1400 600)

# 1. DownLoad: the PC list's first row (frompc.mp3) to the player.
click "${pc_row[@]}"
click "${download[@]}"
answer_box "DownLoad"
on_player frompc.mp3 || fail "DownLoad did not reach the player"
#    UpLoad: the player's first row (onplayer1.mp3) to the PC folder.
click "${player_row[@]}"
click "${upload[@]}"
answer_box "UpLoad"
cmp "$work/originals/onplayer1.mp3" "$work/pc/onplayer1.mp3" || fail "the uploaded file differs"
shot wayland-commands.png

# 2. The row drag: PC rows onto the player list, the picture under the pointer on the way.
#    The PC list follows its folder: frompc.mp3 and rowdrag.mp3 again; the second is dragged.
rm "$work/pc/onplayer1.mp3"
sleep 1.5
click "${pc_second_row[@]}"
sleep 0.6  # not a double click
say press
sleep 0.2
for step in 1 2 3 4 5 6; do
  say move $((pc_second_row[0] + 30 * step)) $((pc_second_row[1] + 60 * step))
  sleep 0.15
done
sleep 0.5
grim "$work/row-drag.png"
pointer_x=$((pc_second_row[0] + 180)) pointer_y=$((pc_second_row[1] + 360))
shot wayland-row-drag.png
say move "${player_space[@]}"
sleep 0.3
say release
answer_box "the row drag's download"
on_player rowdrag.mp3 || fail "the dragged PC row did not reach the player"
# The picture lies under the pointer, not where the drag began: right of the pointer the
# dragged row is drawn in the list's selection colour.
picture=$(convert "$work/row-drag.png" -crop 60x6+$((pointer_x + 4))+$((pointer_y - 3)) -format '%[fx:mean.b-mean.r]' info:)
awk -v d="$picture" 'BEGIN { exit !(d > 0.2) }' || fail "no drag picture under the pointer (blue over red $picture)"

#    The player's row onto the PC list: uploaded.
click "${player_row[@]}"
drag "${player_row[@]}" "${pc_space[@]}" wayland-row-drag-back.png
answer_box "the row drag's upload"
wait_for test -f "$work/pc/frompc.mp3" || true
cmp "$work/originals/onplayer1.mp3" "$work/pc/onplayer1.mp3" || fail "the row dragged back differs"

# 3. The player's rows out onto the file manager's folder; its menu asks, "Move here".
click "${player_row[@]}"
select_all
drag "${player_row[@]}" "${manager_space[@]}" wayland-drag-out.png
menu_open() { tree | jq -e '[.. | objects | select(.app_id? == "pcmanfm-qt")] | length > 1' >/dev/null; }
wait_for menu_open || fail "the file manager asked nothing about the drop"
menu=$(tree | jq -r '[.. | objects | select(.app_id? == "pcmanfm-qt")] | sort_by(.rect.height) | .[0].rect | "\(.x) \(.y)"')
read -r menu_x menu_y <<<"$menu"
click $((menu_x + 60)) $((menu_y + 34))  # its second item, "Move here"
wait_for files_in "$work/desk" 4 || fail "the dragged rows did not reach the folder: $(ls "$work/desk")"
wait_for files_in "$staging" 0 || fail "files are left in the staging folder: $(find "$staging" -type f)"
box_closed || fail "a box came for the drag-out"
for name in onplayer1.mp3 onplayer2.mp3 frompc.mp3 rowdrag.mp3; do
  cmp "$work/originals/$name" "$work/desk/$name" || fail "$name in the folder differs"
done

# 4. From the file manager onto the player list: its two new files.
rm "$work/desk"/*.mp3
cp "$work/originals/fromdesk1.mp3" "$work/originals/fromdesk2.mp3" "$work/desk/"
sleep 1.5
click "${first_item[@]}"
select_all
drag "${first_item[@]}" "${player_space[@]}" wayland-drag-in.png
wait_for on_player fromdesk2.mp3 || fail "the dropped files did not reach the player"
answer_box "the drop's download"

image="$work/player/internal.img"
for name in onplayer1.mp3 onplayer2.mp3 frompc.mp3 rowdrag.mp3 fromdesk1.mp3 fromdesk2.mp3; do
  mcopy -n -o -i "$image" "::$name" "$work/from-image" || fail "$name is not on the image"
  cmp "$work/originals/$name" "$work/from-image" || fail "$name on the image differs"
done
PATH=$PATH:/usr/sbin:/sbin fsck.fat -n "$image" >"$work/fsck.log" 2>&1 || fail "fsck.fat finds faults in the image"
[[ -z "$(find "$staging" -mindepth 1)" ]] || fail "the staging folder is not empty: $(find "$staging" -mindepth 1)"

# 5. The file manager has the focus; a second start with a launcher's token brings the first
#    window forward and ends.
click "${manager_space[@]}"
wait_for has_focus desk || fail "the file manager did not take the focus"
echo "token playerdesk" >&"${INPUT[1]}"
read -r token <&"${INPUT[0]}"
XDG_ACTIVATION_TOKEN=$token timeout 20 "$playerdesk" >"$work/second.log" 2>&1 || fail "the second start did not end well"
wait_for has_focus "$main_title" || fail "the first window did not come forward: $(focused_title)"
(($(windows_of playerdesk) == 1)) || fail "the second start showed a window"

# 6. F1: the desktop's browser fails; the program's own help window opens.
key F1
wait_for test -f "$work/browser-was-started" || fail "F1 started no browser"
help_open() { tree | jq -e '[.. | objects | select(.app_id? == "playerdesk" and .name != "'"$main_title"'")] | length == 1' >/dev/null; }
wait_for help_open || fail "the program's own help window did not open"
shot wayland-help.png
echo "wayland session: commands, row drags, drags with the file manager byte for byte, activation, help"

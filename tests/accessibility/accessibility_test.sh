#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# PlayerDesk and SoundShift as a screen reader and a keyboard user meet them: the real
# programs on a virtual screen under openbox, with a session bus of the test's own and the
# accessibility bus (AT-SPI, at-spi2-core), read through pyatspi (accessibility_tree.py).
#   tree: every control that shows in PlayerDesk's window, its progress dialog during a
#         transfer, Setup Environment, SoundShift and its MP3 settings has a role and a name,
#         and no two controls of one window share a name;
#   keys: with the keyboard alone (xdotool key, no pointer), from the folder tree: a PC file
#         downloaded, the card chosen, a card file uploaded and another deleted, the outcome
#         read in the state pane.
# Usage: accessibility_test.sh tree|keys PLAYERDESK PLAYERSIM PLAYERDESK-CLI
set -euo pipefail
if [[ -z "${ACCESSIBILITY_TEST_SESSION:-}" ]]; then
  # The session's folders are the test's own and set before the session starts: the
  # services its bus starts (the accessibility bus, dconf) take their sockets and files
  # from its environment, and never write into the user's HOME.
  work=$(mktemp -d "${TMPDIR:-/tmp}/accessibility-XXXXXX")
  mkdir -p "$work"/{home,player,config,runtime,cache,pc}
  chmod 700 "$work/runtime"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache"
  status=0
  ACCESSIBILITY_TEST_SESSION=$work xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash "$0" "$@" ||
    status=$?
  rm -rf "$work"
  exit $status
fi
mode=$1 playerdesk=$2 playersim=$3 cli=$4
tree=$(dirname "$0")/accessibility_tree.py
soundshift=$(dirname "$playerdesk")/SoundShift

work=$ACCESSIBILITY_TEST_SESSION
cleanup() {
  local children
  children=$(jobs -p)
  if [[ -n "$children" ]]; then kill $children 2>/dev/null || true; fi
  wait 2>/dev/null || true
}
trap cleanup EXIT
test_name="accessibility ($mode)" failure_picture="${TMPDIR:-/tmp}/accessibility-$mode-failure.png"
grab_screen="import -window root"
# shellcheck source=../support/screen_helpers.sh
source "$(dirname "$0")/../support/screen_helpers.sh"
export VEXLINK_DEVICE="$work/Vexlink0" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

a11y() { /usr/bin/python3 "$tree" "$@"; }
key() {
  xdotool key --clearmodifiers "$@"
  sleep 0.4
}
on_player() { "$cli" "${@:2}" ls | grep -q -- "$1"; }
main_title="jxw Tessaron Zerivod Arora Doredod (Ver 1.26)"
# The boxes have the window's title: two windows of that name while one shows.
windows_named() { xdotool search --onlyvisible --name "Ver 1\.26" 2>/dev/null | wc -l; }
box_shows() { (($(windows_named) == 2)); }
box_gone() { (($(windows_named) == 1)); }

# The player, a large internal memory (the big file's DownLoad lasts a few seconds), two
# files on the card; the PC folder (the window opens in it) with a small and a big file.
"$playersim" --dir "$work/player" --internal-size 1G >"$work/playersim.log" 2>&1 &
wait_for test -S "$VEXLINK_DEVICE" || fail "the simulated player did not start"
frame_mp3() { { printf '\xff\xfb'; head -c $(($1 - 2)) /dev/urandom; } >"$2"; }
frame_mp3 40000 "$work/card1.mp3"
frame_mp3 50000 "$work/card2.mp3"
"$cli" --card put "$work/card1.mp3" "$work/card2.mp3" >/dev/null 2>&1
frame_mp3 30000 "$work/pc/a.mp3"
printf '\xff\xfb' >"$work/pc/big.mp3"
truncate -s 700M "$work/pc/big.mp3"
settings="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications"
mkdir -p "$settings"
printf '[PATH]\nDIRECTORY=%s/\n' "$work/pc" >"$settings/$main_title.conf"

openbox >"$work/openbox.log" 2>&1 &
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_for wm_ready || fail "openbox did not start"
"$playerdesk" >"$work/playerdesk.log" 2>&1 &
wait_for xdotool search --onlyvisible --name "Ver 1\.26" || fail "PlayerDesk showed no window"
a11y wait PlayerDesk "Ver 1.26" || fail "PlayerDesk is not on the accessibility bus"
# Keys go to the window once the window manager has given it the focus.
has_focus() { xdotool getwindowfocus getwindowname 2>/dev/null | grep -q "Ver 1\.26"; }
wait_for has_focus || fail "the window manager gave PlayerDesk no focus"
sleep 0.5

if [[ $mode == tree ]]; then
  a11y check PlayerDesk "$main_title" || fail "PlayerDesk's window"

  # The big file's DownLoad: its progress dialog, read while the transfer runs.
  key F6 End       # big.mp3, the last row of the PC files
  key Return
  a11y wait PlayerDesk "Transfer progress" || fail "no progress dialog came"
  a11y check PlayerDesk "Transfer progress" || fail "the progress dialog"
  wait_for box_shows || wait_for box_shows || fail "the DownLoad ended without a box"
  key Return
  wait_for box_gone || fail "the box stays"

  a11y press PlayerDesk "$main_title" Environment || fail "no Environment button"
  a11y wait PlayerDesk "Setup Environment" || fail "Setup Environment did not open"
  a11y check PlayerDesk "Setup Environment" || fail "Setup Environment"
  a11y press PlayerDesk "Setup Environment" Cancel || fail "no Cancel in Setup Environment"

  "$soundshift" >"$work/soundshift.log" 2>&1 &
  a11y wait SoundShift "Riduv" || fail "SoundShift is not on the accessibility bus"
  a11y check SoundShift || fail "SoundShift's window"
  echo "accessibility (tree): PlayerDesk, its progress dialog, Setup Environment and SoundShift read"
  exit 0
fi

# keys: nothing but keys from here on.
[[ "$(a11y focused PlayerDesk)" == "tree: PC folders" ]] || fail "the focus starts in $(a11y focused PlayerDesk)"
key F6            # the PC files, their first row (a.mp3) current
key space         # a.mp3 selected
key Return        # DownLoad
wait_for box_shows || fail "the DownLoad showed no box"
key Return
wait_for box_gone || fail "the DownLoad's box stays"
on_player a.mp3 || fail "a.mp3 did not reach the player"
[[ "$(a11y focused PlayerDesk)" == "tree: PC files" ]] || fail "after the box the focus is on $(a11y focused PlayerDesk)"

key F6            # the memory view: Internal Memory
key Down          # External Memory: the card
wait_for a11y read PlayerDesk "State" || true
key F6            # the player files of the card, the first (card1.mp3) current
key Down Up       # card1.mp3 selected
key Return        # UpLoad
wait_for box_shows || fail "the UpLoad showed no box"
key Return
wait_for box_gone || fail "the UpLoad's box stays"
cmp "$work/card1.mp3" "$work/pc/card1.mp3" || fail "card1.mp3 did not reach the PC folder"

key Down          # card2.mp3
key Delete
wait_for box_shows || fail "the Delete showed no box"
key Return
wait_for box_gone || fail "the Delete's box stays"
sleep 1
on_player card2.mp3 --card && fail "card2.mp3 is still on the card"
state=$(a11y read PlayerDesk "State") || fail "no state pane"
[[ $state == "State: Completed" ]] || fail "the state pane reads '$state'"
echo "accessibility (keys): downloaded, the card chosen, uploaded, deleted, '$state' read, without the pointer"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and runs PlayerDesk on a fresh simulated player:
#
#   - a new folder (printed at the start) holds everything of this run: the player's memory
#     images and device socket, a PC folder of sample files, the window's settings, logs;
#   - the player gets a few short tunes and a voice memo, made here with SoX and ffmpeg and
#     copied onto it with playerdesk-cli;
#   - the PC folder (tunes, a G.726 voice file, a text file) is saved as the window's
#     starting folder, in settings of this run only (your own settings are not touched);
#   - on a desktop the window opens and the script waits for it to close. Without a display
#     the window runs for a few seconds on a virtual screen (Xvfb), a screenshot is saved in
#     the folder, and the player is shown with playerdesk-cli.
#
# Arguments are passed on to PlayerDesk. SHOW_SECONDS sets how long the window runs without
# a display (default 6).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
playersim="$build/playersim/server/playersim"
cli="$build/cli/playerdesk-cli"
playerdesk="$build/shell/PlayerDesk"

# The window's settings live under the organisation and the program's title.
settings_org="Local AppWizard-Generated Applications"
app_title="jxw Tessaron Zerivod Arora Doredod (Ver 1.26)"

run=$(mktemp -d "${TMPDIR:-/tmp}/playerdesk-XXXXXX")
player_dir="$run/player"
pc="$run/pc"
work="$run/make-samples"
mkdir -p "$player_dir" "$pc" "$work" "$run/config"
echo "run-playerdesk: this run's folder is $run"

# --- the simulated player
export VEXLINK_DEVICE="$run/Vexlink0"
"$playersim" --dir "$player_dir" >"$run/playersim.log" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [[ -S "$VEXLINK_DEVICE" ]] && break; sleep 0.05; done
if [[ ! -S "$VEXLINK_DEVICE" ]]; then
  echo "run-playerdesk: the simulated player did not start; its log:" >&2
  cat "$run/playersim.log" >&2
  exit 1
fi

# --- sample audio: a few seconds of tones, made into MP3 files with tags, and a voice memo
# encoded as headerless 32 kbit/s G.726 (8000 Hz mono) as the player records it.
tone() {  # tone NAME SECONDS SOX-SYNTH-ARGS...
  local name=$1 seconds=$2
  shift 2
  sox -q -n -r 44100 -c 2 "$work/$name.wav" synth "$seconds" "$@" fade q 0.05 "$seconds" 0.4 gain -6
}
mp3() {  # mp3 NAME TITLE OUTPUT
  ffmpeg -hide_banner -loglevel error -y -i "$work/$1.wav" -c:a libmp3lame -b:a 128k \
    -metadata title="$2" -metadata artist="PlayerDesk samples" "$3"
}
voice() {  # voice NAME OUTPUT
  ffmpeg -hide_banner -loglevel error -y -i "$work/$1.wav" -ar 8000 -ac 1 \
    -c:a g726le -b:a 32k -f g726le "$2"
}
tone morning 4 pluck C4 pluck E4 pluck G4
tone evening 4 sine 330 sine 415 sine 494
tone sunrise 3 sine 262-523
tone waves 5 pinknoise tremolo 0.3 80
tone scale 3 square 220-880
tone speech 3 sine 180-420 tremolo 5 70

mp3 morning "Morning Tune" "$work/Morning Tune.mp3"
mp3 evening "Evening Tune" "$work/Evening Tune.mp3"
voice speech "$work/MEMO01.g726"
mp3 sunrise "Sunrise" "$pc/Sunrise.mp3"
mp3 waves "Ocean Waves" "$pc/Ocean Waves.mp3"
mp3 scale "Rising Scale" "$pc/Rising Scale.mp3"
voice speech "$pc/MEMO02.g726"
printf 'Songs to take on the trip:\n- Sunrise\n- Ocean Waves\n' >"$pc/notes.txt"

echo "run-playerdesk: putting sample files on the player"
"$cli" put "$work/Morning Tune.mp3" "$work/Evening Tune.mp3" "$work/MEMO01.g726"
"$cli" --card put "$pc/Sunrise.mp3"

# --- the window's settings for this run: start in the PC folder
export XDG_CONFIG_HOME="$run/config"
mkdir -p "$XDG_CONFIG_HOME/$settings_org"
printf '[PATH]\nDIRECTORY=%s/\n' "$pc" >"$XDG_CONFIG_HOME/$settings_org/$app_title.conf"

# --- the window
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run-playerdesk: starting PlayerDesk (its messages go to $run/playerdesk.log)"
  "$playerdesk" "$@" >"$run/playerdesk.log" 2>&1 || {
    echo "run-playerdesk: PlayerDesk ended with status $?; its log:" >&2
    cat "$run/playerdesk.log" >&2
  }
else
  seconds=${SHOW_SECONDS:-6}
  shot="$run/playerdesk.png"
  echo "run-playerdesk: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "run-playerdesk: running PlayerDesk on a virtual screen (Xvfb, 1280x800) for $seconds seconds and taking a screenshot"
  # On the virtual screen: start the window, let it draw, take the screenshot, close it.
  # Exit status 3: the window had ended before the screenshot.
  status=0
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
      "$1" "${@:5}" >"$2/playerdesk.log" 2>&1 &
      window=$!
      sleep "$4"
      kill -0 "$window" 2>/dev/null || exit 3
      import -window root "$3"
      kill "$window" 2>/dev/null
      wait "$window" 2>/dev/null || true
    ' run-on-xvfb "$playerdesk" "$run" "$shot" "$seconds" "$@" 2>"$run/xvfb.log" || status=$?
  if ((status == 3)); then
    echo "run-playerdesk: PlayerDesk ended before the screenshot; its messages:" >&2
    cat "$run/playerdesk.log" >&2
    exit 1
  elif ((status != 0)) || [[ ! -s "$shot" ]]; then
    echo "run-playerdesk: the virtual screen could not be used (status $status); see $run/xvfb.log" >&2
    exit 1
  fi
  echo "run-playerdesk: screenshot of the window: $shot"
fi

echo
echo "run-playerdesk: the player now:"
"$cli" info
echo
"$cli" ls -l
echo
"$cli" --card ls -l
echo
echo "run-playerdesk: the PC folder: $pc"

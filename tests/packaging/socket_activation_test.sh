#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# playersim started by socket activation, as its user unit starts it: systemd-socket-activate
# listens on the device path and starts playersim at the first connection, handing it the
# socket. The CLI's first request starts the player and is answered; a pulled cable makes
# the device unreachable and a plug brings it back on the same socket; the stop leaves the
# socket file for the next activation. Also: the package's unit files verify.
# Usage: socket_activation_test.sh PLAYERSIM PLAYERDESK-CLI UNIT-FOLDER
set -euo pipefail
playersim=$1 cli=$2 units=$3
work=$(mktemp -d)
activator=
cleanup() {
  [[ -n $activator ]] && kill "$activator" 2>/dev/null && wait "$activator" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- playersim's log:"
  cat "$work/log" 2>/dev/null || true
  exit 1
}
mkdir -m 700 "$work/run"
device=$work/run/Vexlink0

systemd-socket-activate -l "$device" "$playersim" --dir "$work/player" 2>"$work/log" &
activator=$!
for _ in $(seq 100); do [[ -S $device ]] && break; sleep 0.05; done
[[ -S $device ]] || fail "systemd-socket-activate made no socket at $device"
[[ ! -e $work/player ]] || fail "the player ran before anybody connected"

info=$("$cli" --device "$device" info) || fail "info on the activated player failed: $info"
grep -q "internal" <<<"$info" || fail "info said: $info"
grep -q "serving the player at $device" "$work/log" || fail "playersim did not serve the handed socket"
[[ -f $work/player/internal.img ]] || fail "the activated player made no images"

"$playersim" ctl --device "$device" pull >/dev/null || fail "ctl pull"
status=0
"$cli" --device "$device" info >"$work/pulled" 2>&1 || status=$?
((status == 3)) || fail "info with the cable pulled: status $status, said: $(cat "$work/pulled")"
[[ ! -e $device ]] || fail "the device socket is still reachable with the cable out"

"$playersim" ctl --device "$device" plug >/dev/null || fail "ctl plug"
"$cli" --device "$device" info >/dev/null || fail "info after the plug failed"

kill -TERM "$activator"
wait "$activator" || true
activator=
[[ -S $device ]] || fail "the stop removed the unit's socket file"
[[ ! -e $device.ctl ]] || fail "the control socket was left behind"

if command -v systemd-analyze >/dev/null; then
  mkdir -m 700 "$work/xdg"
  XDG_RUNTIME_DIR=$work/xdg systemd-analyze verify --user --man=no "$units/playersim.socket" \
    "$units/playersim.service" || fail "the unit files do not verify"
fi
echo "playersim serves a socket handed by activation; the unit files verify"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of playerdesk-cli, called as bash calls it: commands, options of each
# command, option values, and the names of the files on a simulated player for rm and get.
# Usage: completion_test.sh COMPLETION-FILE PLAYERDESK-CLI PLAYERSIM
set -euo pipefail
completion=$1 cli=$2 playersim=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/completion-XXXXXX")
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# shellcheck source=/dev/null
source "$completion"
failures=0
# expect "WORDS OF THE LINE" "EXPECTED REPLIES" : the replies for completing the last word.
expect() {
    local line=$1 expected=$2
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$cli
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _playerdesk_cli || { echo "completing '$line' failed"; failures=$((failures + 1)); }
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
    if [[ "$got" != "$expected" ]]; then
        echo "completing '$line': got '$got', expected '$expected'"
        failures=$((failures + 1))
    fi
}

expect "playerdesk-cli " "convert format get info ls put rm"
expect "playerdesk-cli f" "format"
expect "playerdesk-cli --" "--card --device --help --version"
expect "playerdesk-cli ls --" "--card --device --help --json --long"
expect "playerdesk-cli get --" "--card --device --help --no-overwrite --overwrite --to"
expect "playerdesk-cli convert --g726-rate " "16 24 32 40"
expect "playerdesk-cli --card format -" "--card --device --help --yes"

# File names as the player lists them (it keeps a voice file as .726), a space in one of
# them; --device and --card taken into account.
export VEXLINK_DEVICE="$work/none"
"$playersim" --dir "$work/player" --device "$work/sim" >"$work/playersim.log" 2>&1 &
for _ in $(seq 100); do [[ -S "$work/sim" ]] && break; sleep 0.05; done
printf 'a' >"$work/Morning Tune.mp3"
printf 'b' >"$work/memo.g726"
printf 'c' >"$work/card.mp3"
"$cli" --device "$work/sim" put "$work/Morning Tune.mp3" "$work/memo.g726" >/dev/null 2>&1
"$cli" --device "$work/sim" --card put "$work/card.mp3" >/dev/null 2>&1
expect "playerdesk-cli --device $work/sim rm " 'Morning\ Tune.mp3 memo.726'
expect "playerdesk-cli --device $work/sim get M" 'Morning\ Tune.mp3'
expect "playerdesk-cli --device $work/sim --card get " "card.mp3"
# No player answers: no names, and no wait beyond the time limit.
expect "playerdesk-cli rm " ""

((failures == 0)) || exit 1
echo "completion: every case completes as expected"

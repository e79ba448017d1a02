#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of playerdesk-cli, called as bash calls it: commands, options of each
# command, option values, the names of the files on a simulated player for rm and get, PC
# files for put and convert; names that begin with '-' completed so that they stay names,
# and the completed lines run for real against the simulated player.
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
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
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
expect "playerdesk-cli convert --" "--album --artist --bitrate --card --channels --comment --device --g726-rate \
--genre --help --jobs --output-dir --samplerate --title --vbr --year"
expect "playerdesk-cli convert --vbr " "0 1 2 3 4 5 6 7 8 9"
expect "playerdesk-cli convert --genre 14" "14 140 141 142 143 144 145 146 147"
expect "playerdesk-cli convert --channels " "1 2"
# Values of the user's own: nothing offered, not even files.
expect "playerdesk-cli convert --title " ""
expect "playerdesk-cli convert --jobs " ""
expect "playerdesk-cli convert --year " ""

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

# Player files whose names begin with '-', put through `--`. Before a `--` on the line such a
# name completes with a `--` in front of it; a word that begins an option is that option;
# after a `--` every word is a name, even one spelled like an option or a command.
printf 'd' >"$work/--overwrite"
printf 'e' >"$work/-x.mp3"
"$cli" --device "$work/sim" put -- "$work/--overwrite" "$work/-x.mp3" >/dev/null 2>&1
sim="--device $work/sim"
expect "playerdesk-cli $sim get " '-- --overwrite -- -x.mp3 Morning\ Tune.mp3 memo.726'
expect "playerdesk-cli $sim get -x" '-- -x.mp3'
expect "playerdesk-cli $sim get --ov" "--overwrite"
expect "playerdesk-cli $sim get -- " '--overwrite -x.mp3 Morning\ Tune.mp3 memo.726'
expect "playerdesk-cli $sim get -- -" "--overwrite -x.mp3"
expect "playerdesk-cli $sim get -- --to " '--overwrite -x.mp3 Morning\ Tune.mp3 memo.726'
expect "playerdesk-cli $sim rm -- memo.726 --card -" "--overwrite -x.mp3"
expect "playerdesk-cli $sim ls -x" ""

# PC files: one that begins with '-' completes as ./NAME before a `--`, as it is after one.
mkdir "$work/pc" "$work/pc/-folder" "$work/pc/out"
printf 'f' >"$work/pc/-y.mp3"
printf 'g' >"$work/pc/song.mp3"
cd "$work/pc"
expect "playerdesk-cli put " "./-folder ./-y.mp3 out song.mp3"
expect "playerdesk-cli put -y" "./-y.mp3"
expect "playerdesk-cli put -" "--card --device --help"
expect "playerdesk-cli put -- -" "-folder -y.mp3"
expect "playerdesk-cli convert --output-dir " "./-folder out"
expect "playerdesk-cli convert --jobs 2 s" "song.mp3"
# A value that looks like an option is the value (as the program takes it): a file follows.
expect "playerdesk-cli convert --title --vbr " "./-folder ./-y.mp3 out song.mp3"

# The completed lines do what they say: each word completed, then the line run.
# run_completed "WORDS OF THE LINE": the line with its last word completed (one reply).
run_completed() {
    local line=$1
    read -r -a COMP_WORDS <<<"$line"
    COMP_WORDS[0]=$cli
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _playerdesk_cli || true
    if ((${#COMPREPLY[@]} != 1)); then
        echo "completing '$line': ${#COMPREPLY[@]} replies, expected one"
        failures=$((failures + 1))
        return
    fi
    local completed="${line% *} ${COMPREPLY[0]}" said
    said=$(eval "\"\$cli\" ${completed#playerdesk-cli }" 2>&1) ||
        { echo "'$completed' failed: $said"; failures=$((failures + 1)); }
}
mkdir "$work/back"
run_completed "playerdesk-cli $sim put -y"
run_completed "playerdesk-cli $sim get --to $work/back -x"
run_completed "playerdesk-cli $sim get --to $work/back -- --ov"
[[ $(cat "$work/back/-x.mp3" 2>/dev/null) == e && $(cat "$work/back/--overwrite" 2>/dev/null) == d ]] ||
    { echo "get did not bring -x.mp3 and --overwrite back"; failures=$((failures + 1)); }
run_completed "playerdesk-cli $sim rm -x"
expect "playerdesk-cli $sim rm -" "--card --device --help"
expect "playerdesk-cli $sim rm -- -" "--overwrite -y.mp3"
cd - >/dev/null

# No player answers: no names, and no wait beyond the time limit.
expect "playerdesk-cli rm " ""

((failures == 0)) || exit 1
echo "completion: every case completes as expected"

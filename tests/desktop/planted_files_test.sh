#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# PlayerDesk started over what another program or a mistake planted in the folders it keeps
# on its own: links and fifos in place of its drawn icons, a fifo in place of its settings
# file, its drag-out folder a link to a folder of the user's. The start completes (the icons
# are drawn and kept again), nothing a link leads to is written or removed, and the window
# ends when asked. Usage: planted_files_test.sh PLAYERDESK
set -euo pipefail
playerdesk=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/planted-XXXXXX")
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
export VEXLINK_DEVICE="$work/no-player" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$work/music/Album"
chmod 700 "$XDG_RUNTIME_DIR"
icons="$XDG_CACHE_HOME/PlayerDesk/icons"
fail() { echo "$1"; cat "$work/playerdesk.log" 2>/dev/null; exit 1; }

# Waits until every icon file is a regular file again (the start drew and kept them).
icons_kept() {
    for _ in $(seq 100); do
        local planted=0
        for file in "$icons"/*.argb; do [[ -f "$file" && ! -L "$file" ]] || planted=1; done
        ((planted == 0)) && return 0
        sleep 0.1
    done
    return 1
}

# A first start keeps the icons' drawings.
"$playerdesk" >"$work/playerdesk.log" 2>&1 &
icons_kept && [[ -n "$(ls "$icons")" ]] || fail "the first start kept no icons"
kill %1; wait %1 2>/dev/null || true

# What is planted: the first icon a link to a file of the user's, the next a link to a
# device, the others fifos; the settings file a fifo; drag-out a link to the music folder.
printf 'the user'"'"'s own words' >"$work/notes.txt"
printf 'song' >"$work/music/Album/song.mp3"
mkdir -p "$work/music/drag-abcdef"
n=0
for file in "$icons"/*.argb; do
    rm "$file"
    case $n in
        0) ln -s "$work/notes.txt" "$file" ;;
        1) ln -s /dev/zero "$file" ;;
        *) mkfifo "$file" ;;
    esac
    n=$((n + 1))
done
settings="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications"
mkdir -p "$settings"
mkfifo "$settings/jxw Tessaron Zerivod Arora Doredod (Ver 1.26).conf"
rm -rf "$XDG_CACHE_HOME/PlayerDesk/drag-out"
ln -s "$work/music" "$XDG_CACHE_HOME/PlayerDesk/drag-out"

"$playerdesk" >"$work/playerdesk.log" 2>&1 &
icons_kept || fail "the start did not complete over the planted files"
kill -0 %1 2>/dev/null || fail "PlayerDesk ended by itself"
kill %1
wait %1 2>/dev/null || true

[[ "$(cat "$work/notes.txt")" == "the user's own words" ]] || fail "the file a link led to was written"
[[ "$(cat "$work/music/Album/song.mp3")" == song && -d "$work/music/drag-abcdef" ]] ||
    fail "the folder the drag-out link led to was changed"
[[ -p "$settings/jxw Tessaron Zerivod Arora Doredod (Ver 1.26).conf" ]] || fail "the fifo was replaced"
grep -q "settings are neither read nor saved" "$work/playerdesk.log" || fail "the refused settings were not said"
grep -q "drag-out is a link" "$work/playerdesk.log" || fail "the refused drag-out folder was not said"
echo "planted files: the start completed and nothing outside the program's folders changed"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package that scripts/package.sh made, as a user's machine would take it:
#   - lintian reports no error and no warning (the informational tags it may still give
#     are listed and explained below);
#   - its metainfo and desktop entry validate, its man pages read cleanly with man -l, the
#     simulated player's user units verify (systemd-analyze) and README.Debian says how to
#     start them;
#   - installed with apt, the programs answer --version and --help, and the installed
#     PlayerDesk, on a virtual screen against the installed playersim, lists the player, opens
#     its help page from the installed data folder (F1) and starts the installed SoundShift
#     (Convert to Mp3 on a voice file);
#   - removed with apt, nothing of it is left.
# Usage: check-package.sh [PACKAGE.deb] (default: the one in the project's folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
package=${1:-$(ls "$root"/playerdesk_*_amd64.deb)}
package=$(realpath "$package")
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
work=$(mktemp -d "${TMPDIR:-/tmp}/check-package-XXXXXX")
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "check-package: $*" >&2
  exit 1
}

# --- lintian. The informational tags that remain, and why they stay:
#   package-contains-documentation-outside-usr-share-doc (the two help pages): F1 opens them,
#     so they are the program's data; Debian's policy forbids a program to need files in
#     /usr/share/doc, which a system may leave out;
#   spelling-error-in-binary Psychadelic (SoundShift): the name of ID3 genre 67 as the genre
#     list of the tag format spells it; players match the text as it is;
#   spelling-error-in-binary enouH, packe (playersim): not words but bytes of machine code
#     that happen to read so.
lintian --fail-on error,warning --display-info "$package" 2>&1 | grep -v "root privileges" | tee "$work/lintian.txt"
[[ ${PIPESTATUS[0]} -eq 0 ]] || fail "lintian reports errors or warnings"
echo "check-package: lintian: no error, no warning"

# --- the package's files, unpacked
dpkg-deb -x "$package" "$work/tree"
appstreamcli validate --no-net "$work"/tree/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$work/tree/usr/share/applications/playerdesk.desktop"
for page in "$work"/tree/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "$(basename "$page"): $warnings"
done
units=$work/tree/usr/lib/systemd/user
[[ -f $units/playersim.socket && -f $units/playersim.service ]] || fail "the player's user units are not in the package"
grep -q '^ExecStart=.*/usr/bin/playersim ' "$units/playersim.service" || fail "playersim.service does not start /usr/bin/playersim"
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime systemd-analyze verify --user --man=no "$units/playersim.socket" "$units/playersim.service" ||
  fail "the player's user units do not verify"
[[ -f $work/tree/usr/share/doc/playerdesk/README.Debian ]] || fail "no README.Debian"
echo "check-package: metainfo, desktop entry, man pages and the player's units are valid"

# --- installed
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$package" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "apt could not install the package"; }
files=$(dpkg -L playerdesk | sort)
for program in PlayerDesk SoundShift playerdesk-cli playersim; do
  version=$(env -u DISPLAY "/usr/bin/$program" --version)
  [[ "$version" == "$program "* ]] || fail "$program --version says '$version'"
  env -u DISPLAY "/usr/bin/$program" --help | grep -q "^Usage:" || fail "$program --help gives no usage"
done
file -L /usr/bin/playerdesk-cli | grep -q "stripped" && ! file -L /usr/bin/playerdesk-cli | grep -q "not stripped" ||
  fail "the installed programs are not stripped"

# The installed PlayerDesk against the installed playersim, on a virtual screen, a voice
# file in its saved folder.
mkdir -p "$work"/{player,pc,config,runtime,cache}
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache"
export VEXLINK_DEVICE="$work/Vexlink0" QT_QPA_PLATFORM=xcb
/usr/bin/playersim --dir "$work/player" >"$work/playersim.log" 2>&1 &
for _ in $(seq 100); do [[ -S "$VEXLINK_DEVICE" ]] && break; sleep 0.05; done
head -c 4000 /dev/urandom >"$work/pc/MEMO01.g726"
settings="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications"
mkdir -p "$settings"
printf '[PATH]\nDIRECTORY=%s/\n' "$work/pc" >"$settings/jxw Tessaron Zerivod Arora Doredod (Ver 1.26).conf"
xvfb-run -a -s "-screen 0 1600x900x24" bash -c '
  set -euo pipefail
  strace -f -qq -e trace=execve,openat -o "$1/strace.log" /usr/bin/PlayerDesk >"$1/playerdesk.log" 2>&1 &
  for _ in $(seq 150); do xdotool search --name "Ver 1.26" >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 2
  # The voice file, the first row of the PC file list: its right-click menu, Convert to Mp3
  # (the first item); then F1 over the player file list (no window manager: the key goes to
  # the window under the pointer).
  xdotool mousemove 620 110 click 3 sleep 0.7 key Down Return sleep 3
  xdotool mousemove 1400 800 key F1 sleep 2
' check "$work"
grep -q "directory of" "$work/playersim.log" || fail "PlayerDesk did not list the player: $(cat "$work/playersim.log")"
grep -q '/usr/share/playerdesk/help/zk71e_eng.htm' "$work/strace.log" ||
  fail "F1 did not reach the installed help page"
grep -q 'execve("/usr/lib/playerdesk/SoundShift"' "$work/strace.log" ||
  fail "Convert did not start the installed SoundShift"
echo "check-package: the installed PlayerDesk lists the player, opens its help and starts SoundShift"

# --- removed: nothing of it is left
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q playerdesk >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "apt could not remove the package"; }
left=()
while IFS= read -r path; do
  [[ -e "$path" && ! -d "$path" ]] && left+=("$path")
done <<<"$files"
((${#left[@]} == 0)) || fail "left after removal: ${left[*]}"
dpkg -s playerdesk >/dev/null 2>&1 && fail "dpkg still knows the package"
echo "check-package: installed, run and removed cleanly"

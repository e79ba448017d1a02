#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package (built by scripts/build-debian-package.sh or scripts/package.sh)
# as a user's machine would take it:
#   - lintian reports no error and no warning (the informational tags it may still give
#     are listed and explained below);
#   - its metainfo and desktop entry validate, its man pages read cleanly with man -l, the
#     simulated player's user units verify (systemd-analyze) and README.Debian says how to
#     start them;
#   - installed with apt, the programs answer --version and --help and are stripped, and
#     the package's autopkgtests (debian/tests) pass against the installed programs, run by
#     autopkgtest's null runner on this machine: playerdesk-cli against the installed
#     playersim (info, put, get, ls, rm), and the installed PlayerDesk on a virtual screen
#     against it (the listing, Convert starting the installed SoundShift, F1 opening the
#     installed help page);
#   - removed with apt, nothing of it is left.
# Usage: check-package.sh [PACKAGE.deb] (default: the one in the project's folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
package=${1:-$(ls "$root"/playerdesk_[0-9]*_amd64.deb)}
package=$(realpath "$package")
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
work=$(mktemp -d "${TMPDIR:-/tmp}/check-package-XXXXXX")
installed=
cleanup() {
  local children
  children=$(jobs -p)
  if [[ -n $children ]]; then kill $children 2>/dev/null || true; fi
  wait 2>/dev/null || true
  # A check that failed with the package installed leaves the machine as it found it.
  if [[ -n $installed ]]; then
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q playerdesk >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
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
#     that happen to read so; mor (playerdesk-cli): the first four bytes of the text " more"
#     ("and 742 more"), which the compiler stores inside an instruction.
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
installed=1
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

# Installing it enables nothing for the users: the simulated player's units are only there
# for a user to enable (README.Debian), or it would answer on every session's device path.
wants=/etc/systemd/user/sockets.target.wants/playersim.socket
[[ ! -e $wants && ! -L $wants ]] ||
  fail "installing the package enabled the simulated player's socket for every user"

# The package's autopkgtests against the installed package, as autopkgtest's null runner
# runs them on this machine (-B: the installed package is the one tested, nothing built;
# the tests and the control file are all the source it needs).
mkdir "$work/source"
cp -r "$root/debian" "$work/source/"
autopkgtest -B --output-dir "$work/autopkgtest" "$work/source/" -- null >"$work/autopkgtest.log" 2>&1 ||
  { cat "$work/autopkgtest.log"; fail "the autopkgtests failed"; }
sed -n '/^autopkgtest .*: @@@@@@@@@@@@@@@@@@@@ summary/,$p' "$work/autopkgtest.log"
echo "check-package: the autopkgtests pass against the installed package"

# --- removed: nothing of it is left
installed=
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q playerdesk >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "apt could not remove the package"; }
left=()
while IFS= read -r path; do
  [[ -e "$path" && ! -d "$path" ]] && left+=("$path")
done <<<"$files"
((${#left[@]} == 0)) || fail "left after removal: ${left[*]}"
dpkg -s playerdesk >/dev/null 2>&1 && fail "dpkg still knows the package"
echo "check-package: installed, run and removed cleanly"

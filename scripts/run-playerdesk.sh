#!/usr/bin/env bash
# Sets up what is missing, builds, starts the simulated player on fresh memory images
# in a new folder, and runs the player manager against it. Until the window program
# lands, the command-line manager shows the player.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}

simdir=$(mktemp -d /tmp/playersim-XXXXXX)
export VEXLINK_DEVICE="$simdir/Vexlink0"
"$build/playersim/server/playersim" --dir "$simdir" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null || true' EXIT
for _ in $(seq 100); do [[ -S "$VEXLINK_DEVICE" ]] && break; sleep 0.05; done

if [[ -x "$build/shell/PlayerDesk" ]]; then
  "$build/shell/PlayerDesk" "$@"
else
  "$build/cli/playerdesk-cli" info
  "$build/cli/playerdesk-cli" ls
fi

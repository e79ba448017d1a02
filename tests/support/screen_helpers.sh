# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that drive the real programs on a screen (X11 or Wayland).
# Before sourcing, set: work (the test's folder; its *.log files are shown on a failure),
# test_name (what the test's messages begin with), failure_picture (where the screen is
# kept on a failure) and grab_screen (a command that saves the screen into the file it is
# given: "import -window root" on X11, grim on Wayland).

# fail MESSAGE: says it, keeps a picture of the screen and shows the logs' ends.
fail() {
  echo "$test_name: $*" >&2
  $grab_screen "$failure_picture" 2>/dev/null && echo "the screen at the failure: $failure_picture" >&2
  for log in "$work"/*.log; do
    echo "--- $log" >&2
    tail -20 "$log" >&2
  done
  exit 1
}

# wait_for COMMAND...: up to 15 s for the command to succeed.
wait_for() {
  for _ in $(seq 150); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

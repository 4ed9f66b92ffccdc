#!/usr/bin/env bash
# Runs the Win32 window tests under wine on a private X server at a given screen resolution.
# Usage: run_window_tests.sh PREFIX_DIR DPI TEST.exe [GTEST_ARGUMENTS...]
# The prefix is the test's own: its LogPixels is the resolution the calendar sees. The X server
# and the prefix's wine processes end with the run.
set -euo pipefail

prefix=$(realpath -m "$1")
dpi=$2
program=$3
shift 3
root=$(cd "$(dirname "$0")/../.." && pwd)
wine_run="$root/tools/windows/wine_run.sh"
source "$root/tools/windows/xvfb.sh"

# A key held down, as a keyboard holds it: on the X server, which repeats it and which wine reads
# the keyboard's state from. The tests ask for it with lines such as "keydown Return" written to
# a pipe; xdotool carries each out.
keyboard_dir=$(mktemp -d /tmp/flockenpforte-keyboard.XXXXXX)
keyboard_pid=
finish() {
  [ -n "$keyboard_pid" ] && kill "$keyboard_pid" 2>/dev/null
  "$wine_run" "$prefix" --stop
  stop_xvfb
  rm -rf "$keyboard_dir"
}
trap finish EXIT

# A 200 % desktop's screen, which holds the window at every resolution the tests lay it out at:
# the window at 192 dpi is wider than the default screen, and Windows keeps a window no wider than
# the screen and its frame.
export XVFB_SCREEN=${XVFB_SCREEN:-2560x1440x24}
start_xvfb
prepare_window_prefix "$prefix" "$dpi"
mkfifo "$keyboard_dir/keys"
(
  while true; do
    while IFS= read -r keys; do
      # shellcheck disable=SC2086 # the line is xdotool's words
      xdotool $keys
    done <"$keyboard_dir/keys"
  done
) &
keyboard_pid=$!
# A library the test asks for (FP_WINE_PRELOAD) goes into the test program's process alone, not
# into the X server or the keyboard's helper.
preload=()
if [ -n "${FP_WINE_PRELOAD-}" ]; then
  preload=(env "LD_PRELOAD=$FP_WINE_PRELOAD")
fi
FP_X_KEYBOARD="Z:$keyboard_dir/keys" "${preload[@]}" "$wine_run" "$prefix" "$program" "$@"

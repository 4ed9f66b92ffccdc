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

finish() {
  "$wine_run" "$prefix" --stop
  stop_xvfb
}
trap finish EXIT

start_xvfb
prepare_window_prefix "$prefix" "$dpi"
"$wine_run" "$prefix" "$program" "$@"

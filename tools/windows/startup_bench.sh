#!/usr/bin/env bash
# Start-up of flockenpforte.exe to its first complete paint under wine, beside a bare Win32 window
# showing the same photograph (tests/win32/bench/), as a ratio of medians; peak working sets too.
# Measured, not asserted: run it on a quiet machine.
# Usage: startup_bench.sh [BUILD_DIR] [ROUNDS] [DPI]   (defaults: build-win64 15 120)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$root/build-win64}")
rounds=${2:-15}
dpi=${3:-120}
wine_run="$root/tools/windows/wine_run.sh"
source "$root/tools/windows/xvfb.sh"

cmake --build "$build" -j "${JOBS:-2}" --target flockenpforte bare_window startup_bench >/dev/null
prefix="$build/wine-bench"
scratch=$(mktemp -d)
finish() {
  "$wine_run" "$prefix" --stop
  stop_xvfb
  rm -rf "$scratch"
}
trap finish EXIT
start_xvfb
prepare_window_prefix "$prefix" "$dpi"

# The calendar makes texte\ and bilder\ where it starts: a scratch folder, not the source tree.
cd "$scratch"
"$wine_run" "$prefix" "$build/tests/win32/startup_bench.exe" "Z:$build/flockenpforte.exe" \
  "Z:$build/tests/win32/bare_window.exe" "$rounds"

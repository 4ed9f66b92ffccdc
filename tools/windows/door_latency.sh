#!/usr/bin/env bash
# A door's opening in flockenpforte's Win32 window under wine, first and again, to its painted
# panel beside a bare Win32 window's repaint of the same area (tests/win32/bench/door_latency.cpp).
# Measured, not asserted: run it on a quiet machine.
# Usage: door_latency.sh [BUILD_DIR] [RUNS] [DPI]   (defaults: build-win64 20 120)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$root/build-win64}")
runs=${2:-20}
dpi=${3:-120}
wine_run="$root/tools/windows/wine_run.sh"
source "$root/tools/windows/xvfb.sh"

cmake --build "$build" -j "${JOBS:-2}" --target door_latency >/dev/null
prefix="$build/wine-bench"
finish() {
  "$wine_run" "$prefix" --stop
  stop_xvfb
}
trap finish EXIT
start_xvfb
prepare_window_prefix "$prefix" "$dpi"
"$wine_run" "$prefix" "$build/tests/win32/door_latency.exe" "Z:$root/res" "$runs"

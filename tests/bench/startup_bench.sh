#!/usr/bin/env bash
# Start-up of the calendar to its first complete paint, and its peak memory, beside a bare Qt
# window showing the same photograph (startup_floor), on a private X server at a set resolution.
# Measured, not asserted: run it on a quiet machine.
# Usage: startup_bench.sh [BUILD_DIR] [ROUNDS] [DPI]   (defaults: build-bench 15 120)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$root/build-bench}")
rounds=${2:-15}
dpi=${3:-120}

cmake --build "$build" -j "${JOBS:-2}" --target flockenpforte startup_floor startup_text_floor startup_watch >/dev/null
scratch=$(mktemp -d)
display_file=$(mktemp)
# No window manager: both windows open exactly where they ask to. No reset either: it would drop
# the resolution set below when the last program closes.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
finish() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch" "$display_file"
}
trap finish EXIT
for _ in $(seq 200); do
  [ -s "$display_file" ] && break
  sleep 0.05
done
export DISPLAY=":$(cat "$display_file")"
echo "Xft.dpi: $dpi" | xrdb -merge
export QT_QPA_PLATFORM=xcb QT_ENABLE_HIGHDPI_SCALING=0 XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The calendar makes texte/ and bilder/ where it starts: a scratch folder, not the source tree.
cd "$scratch"
echo "Beside the bare window:"
"$build/tests/bench/startup_watch" "$build/flockenpforte" "$build/tests/bench/startup_floor" \
  "$root/resources/background.jpg" "$rounds"
# The same window with a menu bar and one bold number: what the font system costs any window
# that shows text.
echo "Beside the same window with a menu bar and a number:"
"$build/tests/bench/startup_watch" "$build/flockenpforte" "$build/tests/bench/startup_text_floor" \
  "$root/resources/background.jpg" "$rounds"

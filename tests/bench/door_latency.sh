#!/usr/bin/env bash
# A door's opening, first and again, to its painted panel beside a bare window's repaint of the
# same area, on a private X server with a window manager. Measured, not asserted: run it on a quiet
# machine.
# Usage: door_latency.sh [BUILD_DIR] [RUNS]   (defaults: build-bench 20)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$root/build-bench}")
runs=${2:-20}

cmake --build "$build" -j "${JOBS:-2}" --target door_latency >/dev/null
bash "$root/tests/x11/run_on_x_server.sh" "$build/tests/bench/door_latency" "$root/res" "$runs"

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

xvfb_pid=
finish() {
  "$wine_run" "$prefix" --stop
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap finish EXIT

# No window manager: the calendar's windows are placed exactly where they ask to be. Xvfb picks a
# free display number itself, so runs side by side do not clash.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
display=$(cat "$display_file")
rm -f "$display_file"
[ -n "$display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$display"

"$wine_run" "$prefix" --init
if [ ! -f "$prefix/.unmanaged" ]; then
  # Without a window manager, wine waits two seconds for one at every closed window unless it
  # draws the frames itself.
  "$wine_run" "$prefix" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N \
    /f >/dev/null
  touch "$prefix/.unmanaged"
fi
if [ "$(cat "$prefix/.logpixels" 2>/dev/null)" != "$dpi" ]; then
  "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$dpi" /f >/dev/null
  echo "$dpi" >"$prefix/.logpixels"
fi

"$wine_run" "$prefix" "$program" "$@"

#!/usr/bin/env bash
# Runs a test program on an X server of its own with a window manager, as the calendar runs on a
# desktop: a private Xvfb the size of a common screen, large enough for the window at 192 dpi,
# openbox, which places, activates and hands the keyboard focus back after a dialog, and Qt on X11.
# Usage: run_on_x_server.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/windows/xvfb.sh"
source "$root/tools/shell_checks.sh"

config=$(mktemp -d /tmp/flockenpforte-x11.XXXXXX)
openbox_pid=
finish() {
  if [ -n "$openbox_pid" ]; then
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
  fi
  stop_xvfb
  rm -rf "$config"
}
trap finish EXIT

XVFB_SCREEN=2560x1440x24 start_xvfb
# openbox's own settings, not the user's, and no session manager.
XDG_CONFIG_HOME="$config" openbox --sm-disable >"$config/openbox.log" 2>&1 &
openbox_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; }
wait_for 10 wm_running || { echo "openbox did not come up" >&2; cat "$config/openbox.log" >&2; exit 1; }
# openbox names itself on the root window a moment before it takes new windows, and a window
# mapped in between is never framed (seen about one start in five). So a probe window of its own
# is shown until one is framed; the calendar's windows come only after that.
probe_framed() {
  local id
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"flockenpforte-wm-probe"/ {print $1; exit}')
  # Not grep -q: under pipefail, xprop cut off by an early exit would count as a failure.
  [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep '=' >/dev/null
}
framed=no
for attempt in 1 2 3 4 5; do
  xmessage -title flockenpforte-wm-probe "probe $attempt" >>"$config/probe.log" 2>&1 &
  probe_pid=$!
  wait_for 5 probe_framed && framed=yes
  kill "$probe_pid" 2>/dev/null || true
  wait "$probe_pid" 2>/dev/null || true
  [ "$framed" = yes ] && break
done
if [ "$framed" = no ]; then
  echo "openbox framed none of its probe windows" >&2
  cat "$config/openbox.log" "$config/probe.log" >&2
  exit 1
fi

# Qt paints at once when asked, rather than after its few milliseconds of idle time, so that a
# test waits for what it asked for and not for a timer.
QT_QPA_PLATFORM=xcb QT_QPA_UPDATE_IDLE_TIME=0 "$@"

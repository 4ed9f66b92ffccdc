#!/usr/bin/env bash
# Runs a test program on an X server of its own with a window manager, as the calendar runs on a
# desktop: a private Xvfb the size of a common screen, openbox, which places, activates and hands
# the keyboard focus back after a dialog, and Qt on X11.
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

XVFB_SCREEN=1920x1080x24 start_xvfb
# openbox's own settings, not the user's, and no session manager.
XDG_CONFIG_HOME="$config" openbox --sm-disable >"$config/openbox.log" 2>&1 &
openbox_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 10 wm_running || { echo "openbox did not come up" >&2; cat "$config/openbox.log" >&2; exit 1; }
# openbox names itself before it has loaded its theme and fonts, which on a fresh machine can take
# seconds; a window of its own, framed, shows that it now manages windows as they come.
xmessage -title flockenpforte-wm-probe "probe" &
probe_pid=$!
probe_framed() {
  local id
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"flockenpforte-wm-probe"/ {print $1; exit}')
  [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}
framed=yes
wait_for 60 probe_framed || framed=no
kill "$probe_pid" 2>/dev/null || true
wait "$probe_pid" 2>/dev/null || true
[ "$framed" = yes ] || { echo "openbox framed no window" >&2; cat "$config/openbox.log" >&2; exit 1; }

# Qt paints at once when asked, rather than after its few milliseconds of idle time, so that a
# test waits for what it asked for and not for a timer.
QT_QPA_PLATFORM=xcb QT_QPA_UPDATE_IDLE_TIME=0 "$@"

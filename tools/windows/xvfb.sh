# Shared by the scripts that show Windows programs: a private X server and a wine prefix prepared
# for windows. Source it; it defines functions only.

# Starts Xvfb on a display number it picks itself and exports DISPLAY. No window manager: windows
# are placed exactly where they ask to be.
start_xvfb() {
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1600x1200x24}" -nolisten tcp 3>"$display_file" \
    >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; return 1; }
    sleep 0.05
  done
  local display
  display=$(cat "$display_file")
  rm -f "$display_file"
  [ -n "$display" ] || { echo "Xvfb gave no display" >&2; return 1; }
  export DISPLAY=":$display"
}

stop_xvfb() {
  if [ -n "${xvfb_pid-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
}

# prepare_window_prefix PREFIX DPI: creates the prefix once and sets its screen resolution.
# Without a window manager wine waits two seconds for one at every closed window, unless it draws
# the window frames itself (Managed = N).
prepare_window_prefix() {
  local prefix=$1 dpi=$2
  local wine_run
  wine_run="$(dirname "${BASH_SOURCE[0]}")/wine_run.sh"
  "$wine_run" "$prefix" --init
  if [ ! -f "$prefix/.unmanaged" ]; then
    "$wine_run" "$prefix" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N \
      /f >/dev/null
    touch "$prefix/.unmanaged"
  fi
  if [ "$(cat "$prefix/.logpixels" 2>/dev/null)" != "$dpi" ]; then
    "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
      /d "$dpi" /f >/dev/null
    echo "$dpi" >"$prefix/.logpixels"
  fi
}

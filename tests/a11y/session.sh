#!/usr/bin/env bash
# Runs one command beside the calendar in a private desktop session: an X server on a free display,
# a session bus with the accessibility bus on it, a window manager, optionally the screen reader,
# and the calendar on a fixed date in a scratch folder. Everything started here is ended here by
# its process id, however the command or the start fails.
# Usage: session.sh [--orca] [--date YYYY-MM-DD] [--keep DIR] PROGRAM -- COMMAND [ARGUMENT...]
#   --orca        the screen reader runs; its speech goes to its debug log and to a file, no sound
#   --date        the calendar's date (default 2026-12-05); its clock runs on from 10:00
#   --keep DIR    copies the logs of the session there at the end
# COMMAND sees DISPLAY, the session bus, and
#   FP_A11Y_WORKDIR   the calendar's working folder (texte/, bilder/, res -> the repository's res/)
#   FP_A11Y_PID       the calendar's process id
#   FP_A11Y_WINDOW    the calendar's X window id
#   FP_A11Y_DATE      the date the calendar sees
#   FP_A11Y_ORCA_LOG  the screen reader's debug log (with --orca), complete once it has ended
#   FP_A11Y_ORCA_PID  the screen reader's process id (with --orca)
#   FP_A11Y_SPOKEN    what reached the speech server, one message a line (with --orca)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/shell_checks.sh"

orca=false
date=2026-12-05
keep=
while [ $# -gt 0 ]; do
  case $1 in
    --orca) orca=true ;;
    --date)
      date=$2
      shift
      ;;
    --keep)
      keep=$2
      shift
      ;;
    *) break ;;
  esac
  shift
done
if [ $# -lt 3 ] || [ "$2" != "--" ]; then
  sed -n '6,9p' "$0" >&2
  exit 2
fi
[[ $date =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || {
  echo "session: the date is YYYY-MM-DD, not $date" >&2
  exit 2
}
program=$(realpath "$1")
shift 2

# Seconds each step may take before the session gives up.
start_timeout=${FP_A11Y_START_TIMEOUT:-20}
command_timeout=${FP_A11Y_COMMAND_TIMEOUT:-180}

faketime_library=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
if [ ! -e "$faketime_library" ]; then
  faketime_library=$(dpkg -L libfaketime | grep -m1 '/libfaketime\.so\.1$') || {
    echo "libfaketime is not installed (tools/install_a11y.sh)" >&2
    exit 1
  }
fi

scratch=$(mktemp -d /tmp/fp-a11y.XXXXXX)
logs=$scratch/logs
mkdir -p "$logs" "$scratch/home" "$scratch/work"
mkdir -m 700 "$scratch/runtime"

# When each step was done, in the kept logs.
note() { echo "$(date +%T.%3N) $*" >>"$logs/session.log"; }

# Processes to end, last started first.
pids=()
started() { pids=("$1" "${pids[@]}"); }

children_of() { ps -o pid= --ppid "$1" 2>/dev/null | tr -d ' ' || true; }

# Ends a process and then whichever of its children outlive it (a speech module waits for its
# server's word and ignores a plain request to end).
end_process() {
  local pid=$1
  kill -0 "$pid" 2>/dev/null || return 0
  local children child
  children=$(children_of "$pid")
  note "ending $pid: $(ps -o args= -p "$pid" | cut -c1-60)"
  kill "$pid" 2>/dev/null || true
  wait_for 3 eval "! kill -0 $pid 2>/dev/null" || kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for child in $children; do
    end_process "$child"
  done
}

# The processes connected to a bus: the services it started on demand (the accessibility bus
# launcher, the registry, a settings daemon) detach from it, and are found here.
bus_clients() {
  local bus=$1 name
  for name in $(timeout 3 dbus-send --bus="$bus" --print-reply=literal \
    --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.ListNames 2>/dev/null |
    tr -s ' ' '\n' | grep '^:'); do
    timeout 3 dbus-send --bus="$bus" --print-reply=literal --dest=org.freedesktop.DBus \
      /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" \
      2>/dev/null | awk '{print $2}'
  done
}

finish() {
  local status=$?
  trap - EXIT INT TERM
  local services=() pid
  if [ -n "${DBUS_SESSION_BUS_ADDRESS-}" ]; then
    local a11y_bus
    a11y_bus=$(timeout 3 dbus-send --session --print-reply=literal --dest=org.a11y.Bus \
      /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') || true
    [ -z "$a11y_bus" ] || mapfile -t -O "${#services[@]}" services < <(bus_clients "$a11y_bus")
    mapfile -t -O "${#services[@]}" services < <(bus_clients "$DBUS_SESSION_BUS_ADDRESS")
  fi
  note "ending the session"
  # The speech server may have detached too; its pid file names it.
  [ ! -s "$scratch/speechd.pid" ] || services+=("$(cat "$scratch/speechd.pid")")
  for pid in "${pids[@]}"; do
    if [ "$pid" = "${session_bus_pid-}" ]; then
      for service in "${services[@]}"; do
        [ "$service" = "$$" ] || end_process "$service"
      done
    fi
    end_process "$pid"
  done
  if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp -r "$logs/." "$keep/"
  fi
  rm -rf "$scratch"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

fail() {
  echo "session: $*" >&2
  local log
  for log in "$logs"/*.log; do
    [ -s "$log" ] || continue
    echo "--- last lines of $(basename "$log"):" >&2
    tail -n 15 "$log" >&2
  done
  exit 1
}

# Private homes: the screen reader's settings, the speech server's socket and any cache stay here.
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/home/.config \
  XDG_DATA_HOME=$scratch/home/.local/share XDG_CACHE_HOME=$scratch/home/.cache
export NO_AT_BRIDGE=0 GTK_MODULES= LANG=C.UTF-8 LC_ALL=C.UTF-8
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY

# The X server, on a display it picks itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$logs/xvfb.log" 2>&1 &
started $!
wait_for "$start_timeout" test -s "$scratch/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$scratch/display")"
note "X server on $DISPLAY"

# The session bus.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$scratch/bus" \
  >"$logs/dbus.log" 2>&1 &
session_bus_pid=$!
started "$session_bus_pid"
wait_for "$start_timeout" grep -q . "$scratch/bus" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$scratch/bus")
export DBUS_SESSION_BUS_ADDRESS
note "session bus"

# The accessibility bus, before any program that may talk to it: Qt decides once, at its start.
timeout "$start_timeout" dbus-send --session --print-reply \
  --reply-timeout=$((start_timeout * 1000)) --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress >"$logs/a11y-bus.log" 2>&1 ||
  fail "the accessibility bus did not start"
note "accessibility bus"

# A window manager, so that the calendar's window is activated and has the keyboard.
openbox --sm-disable --startup "touch $scratch/wm-ready" >"$logs/openbox.log" 2>&1 &
started $!
wait_for "$start_timeout" test -e "$scratch/wm-ready" || fail "the window manager did not start"
note "window manager"
# The pointer starts in the middle of the screen, where it would rest on a door and show its hint.
xdotool mousemove 0 0

if $orca; then
  # The speech server on the default socket, so that the screen reader finds it rather than
  # starting one of its own. Its one module writes what it is given to spoken.txt: no sound device.
  echo default_driver=null >"$HOME/.libao"
  export FP_A11Y_SPOKEN=$logs/spoken.txt
  TMPDIR=$logs speech-dispatcher --run-single --timeout 0 --pid-file "$scratch/speechd.pid" \
    --config-dir "$root/tests/a11y/speechd" --log-dir "$logs" >"$logs/speechd.log" 2>&1 &
  started $!
  wait_for "$start_timeout" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
    fail "the speech server did not start"
  note "speech server"
  # The screen reader stops any other of its kind that the same user runs, or will not start
  # beside one. In a process namespace of its own it sees none: the others go on undisturbed.
  # Without root it runs beside no other.
  export FP_A11Y_ORCA_LOG=$logs/orca-debug.log
  if [ "$(id -u)" -eq 0 ]; then
    unshare --pid --fork --kill-child --mount-proc \
      orca --replace --debug-file="$FP_A11Y_ORCA_LOG" >"$logs/orca.log" 2>&1 &
  else
    orca --debug-file="$FP_A11Y_ORCA_LOG" >"$logs/orca.log" 2>&1 &
  fi
  started $!
  orca_launcher=$!
  if [ "$(id -u)" -eq 0 ]; then
    orca_started() {
      FP_A11Y_ORCA_PID=$(children_of "$orca_launcher")
      [ -n "$FP_A11Y_ORCA_PID" ]
    }
    wait_for "$start_timeout" orca_started || fail "the screen reader did not start"
  else
    FP_A11Y_ORCA_PID=$orca_launcher
  fi
  export FP_A11Y_ORCA_PID
  # Ended before its launcher, which would end it without a chance to finish its log.
  started "$FP_A11Y_ORCA_PID"
  wait_for "$start_timeout" grep -qs 'SPEECH OUTPUT' "$FP_A11Y_ORCA_LOG" ||
    fail "the screen reader did not start speaking"
  note "screen reader"
fi

# The calendar, in a scratch folder with the shipped pictures, on a fixed date whose clock runs on.
# Timers run on the monotonic clock, which stays true.
ln -s "$root/res" "$scratch/work/res"
export FP_A11Y_WORKDIR=$scratch/work FP_A11Y_DATE=$date
(
  cd "$scratch/work"
  exec env LD_PRELOAD="$faketime_library" FAKETIME="@$date 10:00:00" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 QT_QPA_PLATFORM=xcb "$program"
) >"$logs/calendar.log" 2>&1 &
export FP_A11Y_PID=$!
started "$FP_A11Y_PID"
FP_A11Y_WINDOW=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --pid "$FP_A11Y_PID" \
  --name '^Flockenpforte$' 2>/dev/null | head -n1) || fail "the calendar's window did not appear"
export FP_A11Y_WINDOW
timeout "$start_timeout" xdotool windowactivate --sync "$FP_A11Y_WINDOW" ||
  fail "the calendar's window could not be activated"
note "calendar window $FP_A11Y_WINDOW"

# In the background, so that a signal to the session ends it at once rather than after the command.
timeout --kill-after=5 "$command_timeout" "$@" &
started $!
set +e
wait $!
status=$?
set -e
[ "$status" -eq 124 ] && echo "session: the command took longer than $command_timeout s" >&2
kill -0 "$FP_A11Y_PID" 2>/dev/null || {
  echo "session: the calendar ended during the command" >&2
  tail -n 15 "$logs/calendar.log" >&2
  [ "$status" -ne 0 ] || status=1
}
exit "$status"

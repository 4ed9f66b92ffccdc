#!/usr/bin/env bash
# The calendar as a Wayland client, with no desktop:
# - under a headless weston at output scale 1 and 2, its first frame is what X11 shows at 96 and
#   192 dpi (frame_check), and its app id is the desktop file's name;
# - under a weston nested in Xvfb, at output scale 2, a double-click on a door's number opens it
#   and a click on the verse closes it, the help box chosen by keys is a child window of the
#   calendar's, and with another client active a door's hint is a popup of the calendar's surface
#   that leaves the keyboard with that client;
# - on X11 (the same Xvfb), asked for by QT_QPA_PLATFORM while a Wayland display is there too, the
#   window keeps its place, its class is the desktop file's StartupWMClass, and it is laid out for
#   the resolution the desktop sets in its X resources (Xft.dpi), as a desktop's settings do.
#   tests/wayland/run.sh BUILD_DIR
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source tools/shell_checks.sh
source tools/windows/xvfb.sh
build=$(realpath "${1:-build}")
program="$build/flockenpforte"
frame_check="$build/tests/wayland_frame_check"
desktop_file=$(echo packaging/linux/*.desktop)
app_id=$(basename "$desktop_file" .desktop)
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")

scratch=$(mktemp -d /tmp/flockenpforte-wayland.XXXXXX)
running=()
cleanup() {
  for pid in "${running[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${running[@]}"; do wait "$pid" 2>/dev/null; done
  stop_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT

# No panel, and a desktop colour that the window never shows, so that its edges can be found.
cat >"$scratch/weston.ini" <<'EOF'
[shell]
panel-position=none
background-color=0xff203040
EOF
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# start_weston NAME OPTION...: a weston of its own on the socket NAME. --debug lets the
# screenshooter in.
start_weston() {
  local name=$1
  shift
  weston --socket="$name" --config="$scratch/weston.ini" --idle-time=0 --debug "$@" \
    >"$scratch/$name.log" 2>&1 &
  running+=($!)
  wait_for 30 test -S "$XDG_RUNTIME_DIR/$name" && sleep 1
}

# start_calendar FOLDER ENVIRONMENT...: the calendar in FOLDER, logging to FOLDER.log. Qt's own
# title bar and border are off, so that the window is the menu bar over the client area.
start_calendar() {
  local folder=$1
  shift
  mkdir -p "$folder"
  (cd "$folder" && exec env -u DISPLAY -u WAYLAND_DISPLAY QT_WAYLAND_DISABLE_WINDOWDECORATION=1 \
    "$@" "$program") >"$folder.log" 2>&1 &
  calendar=$!
  running+=("$calendar")
}

# screenshot SOCKET FILE: the whole output, in device pixels.
screenshot() {
  local shots="$scratch/shots"
  rm -rf "$shots"
  mkdir -p "$shots"
  (cd "$shots" && WAYLAND_DISPLAY=$1 weston-screenshooter >/dev/null 2>&1) || return 1
  mv "$shots"/*.png "$2" 2>/dev/null
}

# shows_calendar SOCKET SCALE FILE: a screenshot on which frame_check finds the photograph.
shows_calendar() {
  screenshot "$1" "$3" && (cd "$scratch/check" && "$frame_check" where "$3" "$2" 1 >/dev/null 2>&1)
}

run_frame_check() {
  (cd "$scratch/check" && "$frame_check" "$@" 2>/dev/null)
}

mkdir -p "$scratch/check"

# within SECONDS COMMAND...: COMMAND until it succeeds, or false once SECONDS have passed; for
# commands that take a while themselves, as a screenshot and its check do.
within() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# --- Headless, at scale 1 and 2 -----------------------------------------------------------------

for scale in 1 2; do
  socket="headless-$scale"
  folder="$scratch/calendar-$scale"
  shot="$scratch/scale-$scale.png"
  start_weston "$socket" --backend=headless-backend.so --use-pixman --scale="$scale" \
    --width=1400 --height=900
  start_calendar "$folder" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
  check "scale $scale: the calendar's first frame shows" \
    within 60 shows_calendar "$socket" "$scale" "$shot"
  check "scale $scale: it looks as on X11 at $((96 * scale)) dpi" \
    run_frame_check compare "$shot" "$scale"
  check "scale $scale: its app id is the desktop file's name, $app_id" \
    grep -q "set_app_id(\"$app_id\")" "$folder.log"
  check "scale $scale: it draws at buffer scale $scale" \
    test "$(grep -o 'set_buffer_scale([0-9]*)' "$folder.log" | tail -n 1)" = "set_buffer_scale($scale)"
  check "scale $scale: it said nothing" \
    test -z "$(grep -v '^\[' "$folder.log" | grep -v -e '^ *->' -e '^$')"
done

# --- Input through a weston nested in Xvfb ------------------------------------------------------

# At scale 2 the output's X window has twice its width and height.
XVFB_SCREEN=2600x1800x24 start_xvfb
running+=("$xvfb_pid")
start_weston nested --backend=x11-backend.so --use-pixman --scale=2 --width=1200 --height=800
# Without a window manager the output's X window sits where it was made.
output=$(xwininfo -name "Weston Compositor - screen0" 2>/dev/null)
output_x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$output")
output_y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$output")
check "the nested weston shows its output on the X screen" test -n "$output_x" -a -n "$output_y"

folder="$scratch/calendar-nested"
# Door 5 was opened on its day: a double-click shows its verse on any date.
mkdir -p "$folder/texte"
printf 'Ein Vers\r\nzum f\303\274nften Tag\r\n' >"$folder/texte/tag5.txt"
start_calendar "$folder" WAYLAND_DISPLAY=nested QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
shot="$scratch/nested.png"
check "nested: the calendar shows" within 60 shows_calendar nested 2 "$shot"
# Xvfb starts with the pointer in the middle of its screen, inside the output's X window, and
# weston's X11 backend takes no motion until X has told it that the pointer entered. Whether X
# told it depends on whether the window was mapped before or after the pointer got there: a race.
# So the pointer leaves the output and comes back over the calendar, and the checks below start
# only once weston has handed the pointer to the calendar.
output_width=$(sed -n 's/.*Width: *//p' <<<"$output")
output_height=$(sed -n 's/.*Height: *//p' <<<"$output")
xdotool mousemove $((output_x + output_width + 10)) $((output_y + output_height + 10))
sleep 0.2
place=$(run_frame_check where "$shot" 2 verse)
read -r x y <<<"$place"
xdotool mousemove $((output_x + x)) $((output_y + y))
pointer_entered() { grep -q 'wl_pointer@[0-9]*\.enter(' "$folder.log"; }
check "nested: weston hands the pointer to the calendar once it comes into the output" \
  wait_for 10 pointer_entered
# click_on WHAT [COUNT]: clicks the middle of door WHAT's number or of the verse panel.
click_on() {
  local place x y
  place=$(run_frame_check where "$shot" 2 "$1") || return 1
  read -r x y <<<"$place"
  xdotool mousemove $((output_x + x)) $((output_y + y))
  sleep 0.3
  xdotool click --repeat "${2:-1}" --delay 80 1
}
verse_is() { screenshot nested "$shot" && run_frame_check verse "$shot" 2 "$1" >/dev/null; }
click_on 5 2
check "nested: a double-click on door 5's number shows its verse" within 10 verse_is shown
click_on verse
check "nested: a click on the verse closes it" within 10 verse_is gone

# The help box, chosen by keys, is a dialog of the calendar's: a toplevel whose parent is the
# calendar's, which a compositor keeps above the calendar and places by it.
calendar_toplevel=$(grep -o 'get_toplevel(new id xdg_toplevel@[0-9]*' "$folder.log" | head -n 1 |
  grep -o '[0-9]*$')
lines_before=$(wc -l <"$folder.log")
xdotool key --delay 300 F10 Right Right Down Return
since_help() { tail -n +"$((lines_before + 1))" "$folder.log"; }
help_is_a_child() {
  since_help | grep -q 'xdg_toplevel@[0-9]*\.set_title("Hilfe zu "Flockenpforte"")' &&
    since_help | grep -q "xdg_toplevel@[0-9]*\\.set_parent(xdg_toplevel@$calendar_toplevel)"
}
check "nested: the help box is a window whose parent is the calendar's" wait_for 10 help_is_a_child
xdotool key Return
help_gone() { since_help | grep -q 'xdg_toplevel@[0-9]*\.destroy()'; }
check "nested: Enter closes the help box" wait_for 10 help_gone

# A hint while another program has the keyboard: a popup of the calendar's own surface, which
# leaves the keyboard where it is. A small client, whose log tells where the keyboard is, comes up
# beside the calendar and takes the keyboard, as a new window does; the pointer then rests on a
# door whose number it does not cover.
screenshot nested "$scratch/before-other.png"
WAYLAND_DISPLAY=nested WAYLAND_DEBUG=client weston-eventdemo --width=160 --height=100 \
  >"$scratch/other.log" 2>&1 &
running+=($!)
other_has_keyboard() { grep -q 'wl_keyboard@[0-9]*\.enter(' "$scratch/other.log"; }
check "nested: another program takes the keyboard" wait_for 10 other_has_keyboard
screenshot nested "$scratch/after-other.png"
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | tail -n 1 | awk '{print $3}'; }
uncovered_door=
for door in 1 23 17 9 5 11 15 7 16 3; do
  read -r x y <<<"$(run_frame_check where "$shot" 2 "$door")"
  if [ "$(pixel "$scratch/before-other.png" "$x" "$y")" = "$(pixel "$scratch/after-other.png" "$x" "$y")" ]; then
    uncovered_door=$door
    break
  fi
done
check "nested: a door's number lies beside the other program" test -n "$uncovered_door"
lines_before=$(wc -l <"$folder.log")
other_lines_before=$(wc -l <"$scratch/other.log")
read -r x y <<<"$(run_frame_check where "$shot" 2 "$uncovered_door")"
xdotool mousemove $((output_x + x)) $((output_y + y - 8))
sleep 0.3
xdotool mousemove $((output_x + x)) $((output_y + y - 6))
sleep 2
since_rest() { tail -n +"$((lines_before + 1))" "$folder.log"; }
check "nested: the hint is a popup of the calendar's surface" \
  grep -q 'xdg_surface@[0-9]*\.get_popup(' <(since_rest)
check "nested: the hint made no window of its own" \
  test -z "$(since_rest | grep -o 'xdg_surface@[0-9]*\.get_toplevel(')"
other_since_rest() { tail -n +"$((other_lines_before + 1))" "$scratch/other.log"; }
check "nested: the other program keeps the keyboard while the hint shows" \
  test -z "$(other_since_rest | grep -o 'wl_keyboard@[0-9]*\.leave(')"
check "nested: the calendar did not take the keyboard" \
  test -z "$(since_rest | grep -o 'wl_keyboard@[0-9]*\.enter(')"
kill "$calendar" 2>/dev/null

# --- X11, asked for while a Wayland display is there --------------------------------------------

# 144 dpi, as a desktop's scaling setting writes it: the layout at 144 dpi is 1202 pixels wide.
printf 'Xft.dpi: 144\n' | xrdb -nocpp -merge
start_calendar "$scratch/calendar-x11" DISPLAY="$DISPLAY" WAYLAND_DISPLAY=nested QT_QPA_PLATFORM=xcb
x11_window() { xdotool search --onlyvisible --name '^Flockenpforte$' 2>/dev/null | head -n 1; }
x11_window_shows() { test -n "$(x11_window)"; }
check "X11: the calendar's window shows" wait_for 30 x11_window_shows
window=$(x11_window)
geometry=$(xwininfo -id "$window" 2>/dev/null)
check "X11: the window keeps its place, 245, 80" \
  test "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry"),$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")" = "245,80"
check "X11: the window is laid out for the desktop's Xft.dpi of 144: 1202 pixels wide" \
  test "$(sed -n 's/.*Width: *//p' <<<"$geometry")" = "1202"
check "X11: the window's class is the desktop file's StartupWMClass, $wm_class" \
  test "$(xprop -id "$window" WM_CLASS 2>/dev/null)" = "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\""

finish_checks

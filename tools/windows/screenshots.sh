#!/usr/bin/env bash
# Screenshots of flockenpforte.exe as a user sees it under wine, at 96, 120 and 144 dpi: the
# start-up, today's verse (in December up to the 24th), a verse over labels 20 and 21 after a
# picture came and went beneath it, a verse edited to hold an 84-letter word, a picture, the hint
# of label 16 near the right edge of a 1280-pixel screen, the error report, and the focus mark
# after Tab; and the accessible tree at start-up as a screen reader reads it. The calendar runs in
# a scratch folder with the shipped res\ and prepared content files.
# Usage: screenshots.sh OUT_DIR [BUILD_DIR]   (BUILD_DIR defaults to build-win64)
# DPIS chooses other resolutions (e.g. DPIS="144 192"; 192 needs a larger XVFB_SCREEN, such as
# 2048x1536x24).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "$1")
build=$(realpath "${2:-$root/build-win64}")
wine_run="$root/tools/windows/wine_run.sh"
source "$root/tools/windows/xvfb.sh"
bash "$root/tools/install_packages.sh" imagemagick xdotool

cmake --build "$build" -j "${JOBS:-2}" --target flockenpforte screenshot_driver >/dev/null
driver="$build/tests/win32/screenshot_driver.exe"
prefix="$build/wine-shots"
mkdir -p "$out"
scratch=$(mktemp -d)
finish() {
  "$wine_run" "$prefix" --stop
  stop_xvfb
  rm -rf "$scratch"
}
trap finish EXIT

# A day's picture as the calendar would have assembled it: its 16 header bytes, then the body.
picture_of() {
  local day=$1 header
  header=$(sed -n "s/^$day: //p" "$root/resources/day_headers.txt")
  for byte in $header; do printf "\\x$byte"; done
  cat "$root/res/$day.dat"
}

# click PLACE...: where the driver says, once; "double" before the place clicks twice.
click() {
  local repeat=1
  if [ "$1" = double ]; then
    repeat=2
    shift
  fi
  local at
  at=$("$wine_run" "$prefix" "$driver" "$@" | tr -d '\r')
  # shellcheck disable=SC2086
  xdotool mousemove $at sleep 0.2 click --repeat "$repeat" --delay 80 1
}

shot() {
  sleep 1.5
  # The root window is black around the calendar and its dialogs: trimmed away.
  import -window root -trim +repage "$out/win-$dpi-$1.png"
}

today=$(date +%-d)
month=$(date +%-m)
# The calendar opens at its fixed place: on a screen this wide, label 16 lies near its right edge.
export XVFB_SCREEN=${XVFB_SCREEN:-1280x1024x24}
start_xvfb
for dpi in ${DPIS:-96 120 144}; do
  prepare_window_prefix "$prefix" "$dpi"
  rm -rf "${scratch:?}"/*
  cp -r "$root/res" "$scratch/res"
  mkdir -p "$scratch/bilder" "$scratch/texte"
  picture_of 11 >"$scratch/bilder/tag11.jpg"
  printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' >"$scratch/bilder/tag10.jpg"  # reported on opening
  # Door 20 opened in an earlier year: its verse shows whatever the date.
  sed -n '/^\[20\]$/,/^$/p' "$root/resources/day_verses.txt" | sed '1d;/^$/d;s/$/\r/' \
    >"$scratch/texte/tag20.txt"
  # Door 22 opened earlier and its verse edited: one word far wider than the panel.
  printf 'Ein langes Wort:\r\n%s\r\n' "$(printf 'Weihnachtsbaum%.0s' 1 2 3 4 5 6)" \
    >"$scratch/texte/tag22.txt"

  xdotool mousemove 0 0  # no hint in the start-up picture
  (cd "$scratch" && "$wine_run" "$prefix" "$build/flockenpforte.exe") &
  calendar=$!
  "$wine_run" "$prefix" "$driver" wait
  shot startup
  "$wine_run" "$prefix" "$driver" tree | tr -d '\r' >"$out/win-$dpi-startup-tree.txt"
  if [ "$month" = 12 ] && [ "$today" -le 24 ] && [ "$today" != 10 ] && [ "$today" != 11 ]; then
    click double door "$today"
    shot verse
    click verse
  fi
  click double door 11
  shot picture
  click picture
  # A verse over labels 20 and 21, then a picture shown and clicked away beneath it: the click
  # goes to the picture's upper edge, above the verse panel.
  click double door 20
  click double door 11
  read -r x y < <("$wine_run" "$prefix" "$driver" picture | tr -d '\r')
  xdotool mousemove "$x" $((y - 150 * dpi / 120)) sleep 0.2 click 1
  shot verse-over-labels
  click verse
  click double door 22
  shot long-word
  click verse
  at=$("$wine_run" "$prefix" "$driver" door 16 | tr -d '\r')
  # shellcheck disable=SC2086
  xdotool mousemove $at
  shot hint-16
  xdotool mousemove 0 0
  click double door 10
  shot error-report
  # The report answered from the keyboard, then Tab: the focus mark moves on to door 11.
  xdotool key Return sleep 0.5 key Tab
  shot focus-after-tab
  "$wine_run" "$prefix" --stop
  wait "$calendar" 2>/dev/null || true
done
ls -l "$out"

#!/usr/bin/env bash
# Rebuilds the fuzzers' seeds in tests/fuzz/seeds/. The fuzzers and the replay test only read the
# committed files; this script needs gcc and the libjpeg headers.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../fixtures/pictures"
seeds="$here/seeds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -rf "$seeds"
# A folder for every target of targets.txt.
sed -n 's/^\([a-z_]\+\).*/\1/p' "$here/targets.txt" | while read -r target; do
  mkdir -p "$seeds/$target"
done

# Pictures: every kind the loader decodes, written small, and the kinds it refuses.
gcc -O1 -o "$work/make_picture_seeds" "$here/make_picture_seeds.c" -ljpeg
"$work/make_picture_seeds" "$seeds/picture_loader"
for name in lossless hierarchical precision12 truncated damaged_scan signature_only; do
  cp "$fixtures/$name.jpg" "$seeds/picture_loader/$name.jpg"
done

# Verse files: line ends of every kind, padding, an end-of-file byte, long and invalid UTF-8 lines.
verses="$seeds/verse_reader"
printf 'Erste Zeile\r\nZweite Zeile\r\n' >"$verses/crlf.txt"
printf 'eins\nzwei\rdrei\r\n\n\nvier' >"$verses/line_ends.txt"
printf '\r\n\r\n  Eingerückt\t\r\n\r\n' >"$verses/padding.txt"
printf 'vor dem Ende\r\n\x1Anach dem Ende\r\n' >"$verses/end_of_file.txt"
printf 'Schöne Grüße zum Advent \xC3\r\n\xFF\xFE kaputt\r\n' >"$verses/utf8.txt"
{ printf 'Ä%.0s' $(seq 1 200); printf '\r\n'; } >"$verses/long_line.txt"

# The door target: day, month, door, where the bytes go (1 verse file, 2 picture file, 4 the
# shipped body of the door's picture), then the bytes.
door() {
  local name=$1 day=$2 month=$3 number=$4 place=$5 file=$6
  {
    printf "\\x$(printf %02x $((day - 1)))\\x$(printf %02x $((month - 1)))"
    printf "\\x$(printf %02x $((number - 1)))\\x$(printf %02x "$place")"
    cat "$file"
  } >"$seeds/open_door/$name"
}
: >"$work/empty"
door verse_today 5 12 5 0 "$work/empty"
door verse_existing 9 12 1 1 "$verses/crlf.txt"
door verse_in_november 1 11 8 1 "$verses/padding.txt"
door verse_door_with_picture 5 12 5 2 "$seeds/picture_loader/baseline_420.jpg"
door picture_existing 15 12 3 2 "$seeds/picture_loader/progressive_420.jpg"
door picture_cmyk 15 12 11 2 "$seeds/picture_loader/ycck_adobe.jpg"
door picture_refused 15 12 6 2 "$seeds/picture_loader/arithmetic.jpg"
door picture_today_body 24 12 24 4 "$seeds/picture_loader/greyscale.jpg"
door picture_today_no_body 3 12 3 0 "$work/empty"
door picture_door_with_verse 15 12 2 1 "$verses/crlf.txt"
door both_files 20 12 10 3 "$seeds/picture_loader/baseline_444.jpg"

# The surface target: day - 1, month - 1, three bytes of doors with a verse file and three with a
# picture file (door 1 the lowest bit), a byte whose bit 0 leaves the shipped bodies out, then
# events: an opcode and its operands (see surface_events_fuzzer.cpp), here in hex.
events() {
  local name=$1
  shift
  printf "$(printf '\\x%s' "$@")" >"$seeds/surface_events/$name"
}
#      date  verses    pictures  body  events
events keys_today \
       04 0b 00 00 00 00 00 00 00  05 00 05 01 05 08 05 04 05 0a 05 0a 05 06 05 08 05 07 05 09
events picture_hides_its_number \
       17 0b 00 00 00 00 00 80 00  05 08 05 0a 05 08 05 08 0b 17 02 00 03 00
events hint_beneath_the_verse \
       04 0b 00 00 00 00 00 00 00  0b 13 06 20 09 04 06 50 05 0a 06 50 01
events missing_body \
       09 0b 00 00 00 00 00 00 01  0b 09 05 08 05 00 05 0c
events another_resolution \
       04 0b 00 00 00 00 00 00 00  09 04 05 00 07 04 07 00 05 00 07 02 05 0a
events other_kind_file \
       05 0b 00 00 00 10 00 00 00  05 01 05 08 05 08 05 02 0a 02 09 05
events menus_and_reader \
       10 0b 01 00 00 04 00 00 00  08 01 0b 10 08 01 08 02 08 03 0a 18 09 18 09 19 0a 02 08 00

du -sh "$seeds"

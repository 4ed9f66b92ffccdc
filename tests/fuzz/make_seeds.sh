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

du -sh "$seeds"

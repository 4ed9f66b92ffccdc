#!/usr/bin/env bash
# Regenerates all artwork of the calendar: renders the Blender scenes,
# encodes the JPEGs, splits the day pictures into res/<day>.dat plus
# resources/day_headers.txt, and draws the program icon.
# Building and testing the program never needs this; the outputs are committed.
# Takes one to two hours on two cores. Scratch files go to a temp directory.
#
# Environment: DAYS="3 10" redoes only those day pictures and rewrites only
# their res/<day>.dat and their lines of resources/day_headers.txt (the icon
# is then left alone), SKIP_BACKGROUND=1 leaves the background photograph alone,
# SAMPLES_BG / SAMPLES_DAY override the render samples (SAMPLES_DAY
# for every day picture), THREADS limits Blender's render threads (e.g. 1 to
# leave a core to other work),
# PERCENT renders at a smaller size (previews; the JPEG steps then fail the
# size check on purpose), ARTWORK_TMP keeps the scratch files in a given place,
# SKIP_RENDER=1 reuses the renders already in ARTWORK_TMP.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
HERE="$ROOT/tools/artwork"
WORK="${ARTWORK_TMP:-$(mktemp -d /tmp/flockenpforte-artwork.XXXXXX)}"
mkdir -p "$WORK"
SAMPLES_BG="${SAMPLES_BG:-256}"
# The copy of twice the size for screens above 120 dpi: four times the pixels, so fewer samples
# each (scaled down to 150 % the grain averages out; at 200 % it shows a little).
SAMPLES_BG2X="${SAMPLES_BG2X:-64}"
SAMPLES_DAY="${SAMPLES_DAY:-}"
# Scenes lit by small flames, full of dim snow or of glossy and translucent
# detail stay grainy at the usual 160 samples.
declare -A DAY_SAMPLES=([3]=800 [10]=400 [11]=1024 [18]=320 [24]=800)
PERCENT="${PERCENT:-100}"
PICTURE_DAYS=(3 4 10 11 17 18 24)
read -r -a CHOSEN_DAYS <<<"${DAYS:-${PICTURE_DAYS[*]}}"
for day in "${CHOSEN_DAYS[@]}"; do
    [[ " ${PICTURE_DAYS[*]} " == *" $day "* ]] || {
        echo "DAYS: no picture for day $day (there are ${PICTURE_DAYS[*]})" >&2
        exit 1
    }
done
PROGRESSIVE_DAY=24
# Every body (the JPEG without its first 16 bytes) stays within 40..65 KiB.
BODY_MIN=40960
BODY_MAX=66560
THREADS_ARG=()
[ -z "${THREADS:-}" ] || THREADS_ARG=(-t "$THREADS")
# Debian's Python, not whatever python3 comes first on PATH.
PY=/usr/bin/python3

# render <scene> <out.png> <samples>
render() {
    local log="$WORK/$1.log"
    echo "rendering $1 ($3 samples)"
    if ! blender -b "${THREADS_ARG[@]}" --python-exit-code 1 -P "$HERE/$1.py" -- "$2" "$3" "$PERCENT" \
        >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "render of $1 failed, log: $log" >&2
        exit 1
    fi
}

# encode <in.png> <out.jpg> <target bytes>: baseline, optimised Huffman
# tables, 4:2:0, no metadata; the highest quality that stays within the target.
encode() {
    local in="$1" out="$2" target="$3" ppm="$WORK/encode.ppm" q
    convert "$in" -depth 8 -strip "ppm:$ppm"
    # Clean renders need the top qualities to reach the size aim at all.
    for q in 100 99 98 97 96 95 94 93 92 91 90 89 88 87 86 85 84 83 82 81 80 78 76 74 72 70 65 60; do
        cjpeg -quality "$q" -optimize -sample 2x2 -outfile "$out" "$ppm"
        if [ "$(stat -c %s "$out")" -le "$target" ]; then
            break
        fi
    done
    echo "$(basename "$out"): quality $q, $(stat -c %s "$out") bytes"
}

# check <file> <width> <height> <min bytes> <max bytes>
check() {
    local dims size
    dims="$(identify -format '%wx%h' "$1")"
    size="$(stat -c %s "$1")"
    if [ "$dims" != "$2x$3" ] || [ "$size" -lt "$4" ] || [ "$size" -gt "$5" ]; then
        echo "$1: $dims, $size bytes; expected $2x$3 and $4..$5 bytes" >&2
        exit 1
    fi
}

hex16() {
    od -An -v -tx1 -N16 "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//' | tr 'a-f' 'A-F'
}

bash "$ROOT/tools/install_packages.sh" blender imagemagick libjpeg-turbo-progs python3

chosen() {
    [[ " ${CHOSEN_DAYS[*]} " == *" $1 "* ]]
}

if [ "${SKIP_RENDER:-0}" != 1 ]; then
    if [ "${SKIP_BACKGROUND:-0}" != 1 ]; then
        render scene_background "$WORK/background.png" "$SAMPLES_BG"
        PERCENT=$((PERCENT * 2)) render scene_background "$WORK/background@2x.png" "$SAMPLES_BG2X"
    fi
    for day in "${CHOSEN_DAYS[@]}"; do
        render "$(printf 'scene_day%02d' "$day")" "$WORK/day$day.png" \
            "${SAMPLES_DAY:-${DAY_SAMPLES[$day]:-160}}"
    done
fi

if [ "${SKIP_BACKGROUND:-0}" != 1 ]; then
    encode "$WORK/background.png" "$ROOT/resources/background.jpg" 153600
    check "$ROOT/resources/background.jpg" 1000 667 122880 194560
    encode "$WORK/background@2x.png" "$ROOT/resources/background@2x.jpg" 409600
    check "$ROOT/resources/background@2x.jpg" 2000 1334 307200 460800
fi

# Encode and check every chosen day before touching the committed files, so
# that a failed run leaves bodies and headers as they were, matching.
for day in "${CHOSEN_DAYS[@]}"; do
    jpg="$WORK/day$day.jpg"
    encode "$WORK/day$day.png" "$jpg" 61440
    if [ "$day" -eq "$PROGRESSIVE_DAY" ]; then
        jpegtran -progressive -optimize -copy none -outfile "$WORK/day$day.prog.jpg" "$jpg"
        mv "$WORK/day$day.prog.jpg" "$jpg"
    fi
    check "$jpg" 480 343 $((BODY_MIN + 16)) $((BODY_MAX + 16))
done

mkdir -p "$ROOT/res"
headers="$ROOT/resources/day_headers.txt"
{
    echo "# Generated by tools/artwork: the first 16 bytes of each day picture, whose rest is res/<day>.dat."
    for day in "${PICTURE_DAYS[@]}"; do
        if chosen "$day"; then
            echo "$day: $(hex16 "$WORK/day$day.jpg")"
        elif ! grep -E "^$day: " "$headers"; then
            echo "resources/day_headers.txt has no line for day $day; regenerate it too" >&2
            exit 1
        fi
    done
} >"$headers.tmp"
for day in "${CHOSEN_DAYS[@]}"; do
    tail -c +17 "$WORK/day$day.jpg" >"$ROOT/res/$day.dat"
done
mv "$headers.tmp" "$headers"

# The icon belongs to a full run only.
if [ -z "${DAYS:-}" ]; then
    "$PY" "$HERE/make_icon.py" "$ROOT/resources/icon"
    identify "$ROOT/resources/icon/flockenpforte.ico"
fi

echo "artwork written; scratch files in $WORK"

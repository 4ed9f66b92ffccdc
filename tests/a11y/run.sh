#!/usr/bin/env bash
# The screen-reader tests, each in a session of its own (session.sh): the calendar through AT-SPI
# on a day with a door to open and on one without, then what the screen reader speaks.
# Ends with the sum of their counts as "N passed, N failed"; a session that could not run its
# test counts as one failure.
# Usage: tests/a11y/run.sh PROGRAM
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 1 ] || {
  sed -n '6p' "$0" >&2
  exit 2
}
program=$1
python=/usr/bin/python3 # the system's, which has pyatspi
export PYTHONDONTWRITEBYTECODE=1 # no caches beside the tests
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

status=0
# run TITLE COMMAND...: once more (twice at most) when the screen reader was ended from outside.
run() {
  local title=$1 output result
  shift
  output=$(mktemp)
  for _ in 1 2 3; do
    echo "== $title"
    set +e
    "$@" 2>&1 | tee "$output"
    result=${PIPESTATUS[0]}
    set -e
    [ "$result" -eq 75 ] || break
  done
  [ "$result" -eq 0 ] || status=1
  grep -E '^[0-9]+ passed, [0-9]+ failed$' "$output" >>"$summary" ||
    echo "0 passed, 1 failed" >>"$summary"
  rm -f "$output"
}

run "AT-SPI, 5 December" env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  bash "$here/session.sh" --date 2026-12-05 "$program" -- "$python" "$here/atspi_test.py"
run "AT-SPI, 25 December: no door to open" env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  bash "$here/session.sh" --date 2026-12-25 "$program" -- \
  "$python" "$here/atspi_test.py" --start-only
# Without the variable: the screen reader itself makes the calendar talk to it.
run "Orca, 5 December" \
  bash "$here/session.sh" --orca --date 2026-12-05 "$program" -- "$python" "$here/orca_test.py"
run "Orca, 24 December: a picture over its own door's number" \
  bash "$here/session.sh" --orca --date 2026-12-24 "$program" -- \
  "$python" "$here/orca_test.py" --picture

echo "== all"
awk '{passed += $1; failed += $3} END {print passed " passed, " failed " failed"}' "$summary"
exit "$status"

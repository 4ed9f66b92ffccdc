#!/usr/bin/env bash
# Runs a Windows program under wine in a private prefix; CMake uses it as the emulator of the
# cross-built tests, so that gtest_discover_tests and CTest run them as if they were native.
# Usage: wine_run.sh PREFIX_DIR PROGRAM.exe [ARGUMENTS...]
#        wine_run.sh PREFIX_DIR --init   creates the prefix if it does not exist yet
#        wine_run.sh PREFIX_DIR --stop   ends every process of that prefix, and only those
set -euo pipefail

WINEPREFIX=$(realpath -m "$1")
shift
export WINEPREFIX
export WINEDEBUG=-all
# No prompts to install Mono or Gecko: the tests are console programs and need neither. No
# debugger on a crash either: under a display it waits in a dialog until the test times out, and
# without one the crashed program reports success; without it, a crash ends the program with a
# failing exit code at once.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

# Debian's wine64 without wine32: call the 64-bit loader itself, which spares every run the
# launcher's advice to install wine32.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

case "${1-}" in
  --init)
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "Creating the wine prefix $WINEPREFIX (once)"
      mkdir -p "$WINEPREFIX"
      # Prefix creation needs no display; without one wine only says so, and that is expected.
      DISPLAY= "$wine" wineboot --init >/dev/null 2>&1
      "$wineserver" -w
    fi
    ;;
  --stop)
    "$wineserver" -k 2>/dev/null || true
    ;;
  *)
    exec "$wine" "$@"
    ;;
esac

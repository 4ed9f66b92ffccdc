#!/usr/bin/env bash
# Installs, where missing, what the screen-reader tests need (tests/a11y/): a private X server, a
# session bus with the accessibility bus, a small window manager, the screen reader with its speech
# server, the AT-SPI binding of the system python, key presses, and a fixed date for the calendar.
set -euo pipefail

packages=(
  xvfb openbox xdotool
  dbus dbus-x11 at-spi2-core
  python3-pyatspi
  orca speech-dispatcher
  libfaketime
)
exec bash "$(dirname "$0")/install_packages.sh" "${packages[@]}"

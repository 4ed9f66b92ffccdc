#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the calendar on Linux, where missing.
#   install_deps.sh         everything `make run` and `make test` need
#   install_deps.sh build   only what building the program needs (for the Debian package)
set -euo pipefail

build=(
  cmake g++ make pkg-config
  qt6-base-dev            # Qt Widgets, Gui, Test
  libxcb-shape0-dev       # X11's input shapes, for the hint the pointer passes through
  libjpeg62-turbo-dev     # libjpeg API for decoding
)
others=(
  libgtest-dev            # GoogleTest
  fonts-dejavu-core       # a font for the offscreen window tests
  fonts-comic-neue        # the informal face the verse panel falls back on
  qt6-wayland             # the calendar as a Wayland client on a Wayland desktop
  libfuse3-dev fuse3      # the power-cut test file system (tests/powercut_fs/)
  xvfb openbox x11-utils  # the window contract on a real X server with a window manager
  libx11-dev libxtst-dev libxcb1-dev  # ... driven through XTest (tests/x11/)
  libfaketime             # the window across a real midnight on a faked system clock
)

case ${1:-} in
  build) packages=("${build[@]}") ;;
  "") packages=("${build[@]}" "${others[@]}") ;;
  *)
    echo "usage: $0 [build]" >&2
    exit 2
    ;;
esac
exec bash "$(dirname "$0")/install_packages.sh" "${packages[@]}"

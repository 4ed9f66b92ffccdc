#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the calendar on Linux, where missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev            # Qt Widgets, Gui, Test
  libjpeg62-turbo-dev     # libjpeg API for decoding
  libgtest-dev            # GoogleTest
  fonts-dejavu-core       # a font for the offscreen window tests
  fonts-comic-neue        # the informal face the verse panel falls back on
  libfuse3-dev fuse3      # the power-cut test file system (tests/powercut_fs/)
)

exec bash "$(dirname "$0")/install_packages.sh" "${packages[@]}"

#!/usr/bin/env bash
# Installs the tools that build and check the Windows setup and the portable archive, where
# missing. The cross-build itself needs tools/windows/install.sh.
set -euo pipefail

packages=(
  nsis                 # makensis
  zip unzip
  xvfb                 # the display the installed program starts on in the test
  xdotool              # clicks through the setup's pages in the test
  libjpeg-turbo-progs  # jpegtran and djpeg cut the setup's welcome picture
)

exec bash "$(dirname "$0")/../../tools/install_packages.sh" "${packages[@]}"

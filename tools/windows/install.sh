#!/usr/bin/env bash
# Installs the Debian packages the Win64 cross-build and its wine test run need, where missing.
set -euo pipefail

packages=(
  cmake make
  g++-mingw-w64-x86-64-posix  # the posix thread model, so std::thread and std::mutex work
  nasm                        # libjpeg-turbo's SIMD code
  wine wine64                 # runs the tests
  dpkg-dev                    # dpkg-source unpacks Debian's libjpeg-turbo source
  libgtest-dev                # GoogleTest's source in /usr/src/googletest
  fonts-comic-neue            # the verse panel's stand-in face, built into the executable
  xvfb                        # the display the window tests run on
  xdotool                     # a key held on that display's keyboard, as wine reads one
  libfaketime                 # the window across a real midnight on a faked system clock
)

exec bash "$(dirname "$0")/../install_packages.sh" "${packages[@]}"

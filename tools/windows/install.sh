#!/usr/bin/env bash
# Installs the Debian packages the Win64 cross-build and its wine test run need, but only those
# missing, so that repeated `make test-windows` calls cost nothing.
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
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

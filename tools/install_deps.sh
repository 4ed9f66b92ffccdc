#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the calendar, but only those missing,
# so that repeated `make` calls cost nothing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev            # Qt Widgets, Gui, Test
  libjpeg62-turbo-dev     # libjpeg API for decoding
  libgtest-dev            # GoogleTest
  fonts-dejavu-core       # a font for the offscreen window tests
  fonts-comic-neue        # the informal face the verse panel falls back on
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
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"

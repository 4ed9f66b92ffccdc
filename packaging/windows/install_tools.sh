#!/usr/bin/env bash
# Installs the tools that build and check the Windows setup and the portable archive, only those
# missing. The cross-build itself needs tools/windows/install.sh.
set -euo pipefail

needed=()
for tool in makensis:nsis zip:zip unzip:unzip Xvfb:xvfb jpegtran:libjpeg-turbo-progs; do
  command -v "${tool%%:*}" >/dev/null || needed+=("${tool#*:}")
done
[ ${#needed[@]} -eq 0 ] && exit 0

echo "Installing missing Windows packaging tools: ${needed[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${needed[@]}"

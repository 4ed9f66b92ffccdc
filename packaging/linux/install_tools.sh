#!/usr/bin/env bash
# Installs the tools that build and check the Debian package, only those missing. `make test`
# does not need them, so they are kept apart from tools/install_deps.sh.
set -euo pipefail

needed=()
for tool in dpkg-shlibdeps:dpkg-dev file:file lintian:lintian \
  desktop-file-validate:desktop-file-utils appstreamcli:appstream; do
  command -v "${tool%%:*}" >/dev/null || needed+=("${tool#*:}")
done
[ ${#needed[@]} -eq 0 ] && exit 0

echo "Installing missing packaging tools: ${needed[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${needed[@]}"

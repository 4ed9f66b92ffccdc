#!/usr/bin/env bash
# Installs the tools that build and check the Debian package, where missing. `make test` does not
# need them, so they are kept apart from tools/install_deps.sh.
set -euo pipefail

packages=(
  dpkg-dev            # dpkg-shlibdeps
  file
  lintian
  desktop-file-utils  # desktop-file-validate
  appstream           # appstreamcli
)

exec bash "$(dirname "$0")/../../tools/install_packages.sh" "${packages[@]}"

#!/usr/bin/env bash
# Installs the tools around the Debian package, where missing. `make test` needs none of them.
#   install_tools.sh build   what building the package needs
#   install_tools.sh check   that and what checking it needs (lintian brings a hundred packages)
set -euo pipefail

build=(
  dpkg-dev  # dpkg-shlibdeps, dpkg-buildflags
  file      # CPack tells programs from other files with it
)
check=(
  lintian
  desktop-file-utils  # desktop-file-validate
  appstream           # appstreamcli
)

case ${1:-} in
  build) packages=("${build[@]}") ;;
  check) packages=("${build[@]}" "${check[@]}") ;;
  *)
    echo "usage: $0 build|check" >&2
    exit 2
    ;;
esac
exec bash "$(dirname "$0")/../../tools/install_packages.sh" "${packages[@]}"

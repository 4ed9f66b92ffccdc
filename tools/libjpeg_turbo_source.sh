#!/usr/bin/env bash
# Fetches Debian's libjpeg-turbo source package and unpacks it, with Debian's patches, into
# DEST/libjpeg-turbo. The fetch uses private apt folders: the machine's own apt configuration stays
# as it is, and the archive is the one the machine already uses. apt has already checked the
# downloaded files against the archive's signed index, so dpkg-source need not check them again.
# Usage: libjpeg_turbo_source.sh DEST
set -euo pipefail

dest=$(realpath -m "$1")
apt="$dest/apt"
rm -rf "$apt" "$dest/libjpeg-turbo" "$dest"/libjpeg-turbo_*
mkdir -p "$apt/parts" "$apt/lists/partial"
for sources in /etc/apt/sources.list.d/*.sources; do
  sed 's/^Types:.*/Types: deb-src/' "$sources" >"$apt/parts/$(basename "$sources")"
done
options=(-o Dir::Etc::sourceparts="$apt/parts" -o Dir::Etc::sourcelist=/dev/null
         -o Dir::State::Lists="$apt/lists" -o APT::Sandbox::User=root)
apt-get "${options[@]}" -qq update
(cd "$dest" && apt-get "${options[@]}" -qq source --download-only libjpeg-turbo)
(cd "$dest" && dpkg-source --no-check -x ./libjpeg-turbo_*.dsc libjpeg-turbo) >/dev/null
rm -rf "$apt"

#!/usr/bin/env bash
# Packs the cross-built calendar of BUILD_DIR for Windows users:
#   build.sh setup BUILD_DIR  ->  BUILD_DIR/flockenpforte-<version>-setup.exe (NSIS)
#   build.sh zip BUILD_DIR    ->  BUILD_DIR/flockenpforte-<version>-win64.zip
# Each takes the program without its debug information and res\ from its own staging folder,
# BUILD_DIR/dist/<setup|zip>/Flockenpforte.
set -euo pipefail
cd "$(dirname "$0")/../.."
kind=$1
build=$(realpath "$2")
# The project version, as the build folder's configuration wrote it.
version=$(cat "$build/version.txt" 2>/dev/null) ||
  { echo "no $build/version.txt: run make windows first" >&2; exit 1; }
# A file's version on Windows has four numbers.
version_quad=$version
while [ "$(tr -cd . <<<"$version_quad" | wc -c)" -lt 3 ]; do version_quad+=.0; done
[ -f "$build/flockenpforte.exe" ] || { echo "no $build/flockenpforte.exe: run make windows" >&2; exit 1; }

case $kind in setup | zip) ;; *) echo "usage: build.sh setup|zip BUILD_DIR" >&2; exit 1 ;; esac
stage="$build/dist/$kind/Flockenpforte"
rm -rf "$build/dist/$kind"
mkdir -p "$stage/res"
x86_64-w64-mingw32-strip -o "$stage/flockenpforte.exe" "$build/flockenpforte.exe"
cp res/*.dat "$stage/res/"

case $kind in
  setup)
    output="$build/flockenpforte-$version-setup.exe"
    # The uninstaller removes exactly the pictures this setup ships, by name.
    res_list="$build/dist/$kind/res_list.nsh"
    {
      echo '!macro FP_DELETE_RES'
      for file in "$stage"/res/*.dat; do
        # shellcheck disable=SC2016  # $INSTDIR is the setup's, not the shell's
        printf '  Delete "$INSTDIR\\res\\%s"\n' "$(basename "$file")"
      done
      echo '!macroend'
    } >"$res_list"
    # The welcome and finish pages show a strip of the calendar's own photograph, 164x314 pixels
    # as NSIS wants it: cut on the JPEG's 16-pixel blocks, then decoded at half size.
    bitmap="$build/dist/$kind/welcome.bmp"
    jpegtran -crop 328x628+336+32 resources/background.jpg | djpeg -bmp -scale 4/8 >"$bitmap"
    makensis -V2 -INPUTCHARSET UTF8 -DFP_VERSION="$version" -DFP_VERSION_QUAD="$version_quad" \
      -DFP_STAGE="$stage" -DFP_RES_LIST="$res_list" \
      -DFP_ICON="$PWD/resources/icon/flockenpforte.ico" -DFP_WELCOME_BITMAP="$bitmap" \
      -DFP_OUTFILE="$output" "$PWD/packaging/windows/flockenpforte.nsi"
    ;;
  zip)
    output="$build/flockenpforte-$version-win64.zip"
    rm -f "$output"
    # One folder, so that texte\ and bilder\ later appear beside the program and nowhere else.
    (cd "$build/dist/$kind" && zip -q -X -r "$output" Flockenpforte)
    ;;
esac
ls -l "$output"

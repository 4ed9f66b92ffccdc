#!/usr/bin/env bash
# Runs the cross-built tests of BUILD_DIR under wine through CTest, with what the Windows file
# services tests need from the Linux side: a small full-able disk and a scratch drive letter.
# Ends the prefix's wine processes afterwards, whatever the outcome.
# Usage: run_tests.sh BUILD_DIR [CTEST_ARGUMENTS...]
set -euo pipefail

build=$(realpath "$1")
shift
prefix="$build/wine"
runner="$(cd "$(dirname "$0")" && pwd)/wine_run.sh"
jobs=${JOBS:-2}

small_disk="$build/small-disk"
scratch="$build/scratch-drive"
drive_link="$prefix/dosdevices/r:"

cleanup() {
  bash "$runner" "$prefix" --stop
  rm -f "$drive_link"
  if mountpoint -q "$small_disk"; then
    umount "$small_disk" || true
  fi
}
trap cleanup EXIT

bash "$runner" "$prefix" --init

# A 16 KB tmpfs, reached from wine through Z:, the Linux root.
mkdir -p "$small_disk"
if mountpoint -q "$small_disk" || mount -t tmpfs -o size=16k tmpfs "$small_disk" 2>/dev/null; then
  export FP_SMALL_DISK="Z:${small_disk//\//\\}"
else
  echo "Cannot mount a tmpfs (not root?): the full-disk test will be skipped"
fi

# Drive R: is a fresh, empty folder of the build folder.
rm -rf "$scratch"
mkdir -p "$scratch"
ln -sfn "$scratch" "$drive_link"
export FP_SCRATCH_DRIVE="R:"

cd "$build"
ctest --output-on-failure -j "$jobs" "$@"

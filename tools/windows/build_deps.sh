#!/usr/bin/env bash
# Builds the Windows libraries the calendar needs into DEPS_DIR/prefix, each only once:
#   libjpeg-turbo from Debian's source package (with Debian's patches), static, with its SIMD code;
#   GoogleTest from the sources that libgtest-dev ships in /usr/src/googletest.
# Usage: build_deps.sh DEPS_DIR
set -euo pipefail

deps=$(realpath -m "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
toolchain="$root/cmake/toolchain-mingw-w64.cmake"
prefix="$deps/prefix"
jobs=${JOBS:-2}
mkdir -p "$deps" "$prefix"

configure_and_install() {
  local source=$1 build=$2
  shift 2
  cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build.log" 2>&1 ||
    { cat "$build.log"; return 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -50 "$build.log"; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -50 "$build.log"; return 1; }
}

if [ ! -f "$prefix/.libjpeg-turbo-done" ]; then
  echo "Building libjpeg-turbo for Win64 (once)"
  bash "$root/tools/libjpeg_turbo_source.sh" "$deps/src"
  configure_and_install "$deps/src/libjpeg-turbo" "$deps/build-libjpeg-turbo" \
    -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON
  touch "$prefix/.libjpeg-turbo-done"
fi

if [ ! -f "$prefix/.googletest-done" ]; then
  echo "Building GoogleTest for Win64 (once)"
  configure_and_install /usr/src/googletest "$deps/build-googletest" -DBUILD_GMOCK=OFF
  touch "$prefix/.googletest-done"
fi

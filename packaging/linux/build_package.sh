#!/usr/bin/env bash
# Builds flockenpforte_<version>_<arch>.deb in the given build folder: a release build with
# Debian's hardening flags, without the tests, packed by CPack. WARNINGS_AS_ERRORS=ON makes a
# compiler warning fail it.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build-package}
jobs=${JOBS:-2}

# Debug information would only be stripped again.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cxx_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
linker_flags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DFP_BUILD_WINDOW=ON -DFP_BUILD_TESTS=OFF -DFP_WARNINGS_AS_ERRORS="${WARNINGS_AS_ERRORS:-OFF}" \
  -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$linker_flags" >/dev/null
cmake --build "$build_dir" -j "$jobs"
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls "$build_dir/flockenpforte_$(cat "$build_dir/version.txt")_$(dpkg --print-architecture).deb"

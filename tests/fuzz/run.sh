#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of seconds, starting from
# the seeds in tests/fuzz/corpus/<target>. New inputs are kept in build-fuzz/corpus/, crashes in
# build-fuzz/crashes/.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-fuzz"

for package in clang libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$package"
  fi
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DFP_BUILD_FUZZERS=ON -DFP_BUILD_WINDOW=OFF -DFP_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
cmake --build "$build" -j "$(nproc)"

# target, longest input
run() {
  local target=$1 max_len=$2
  shift 2
  mkdir -p "$build/corpus/$target" "$build/crashes/$target"
  echo "== ${target}_fuzzer for ${seconds} s"
  # Under the sanitizers a legitimate picture near the pixel limit takes several seconds and
  # about 1.5 GB; the limits sit above that, so only real hangs and leaks are reported.
  "$build/tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -max_len="$max_len" -artifact_prefix="$build/crashes/$target/" -print_final_stats=1 \
    "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" "$@"
}

run picture_loader 65536
run verse_reader 4096
run hex_to_byte 2

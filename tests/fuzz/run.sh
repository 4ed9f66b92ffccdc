#!/usr/bin/env bash
# Builds the fuzz targets with clang against a static libjpeg-turbo built from Debian's source
# package with the same instrumentation, so coverage guides the fuzzer through the decoder too.
# Two builds: build-fuzz/ (coverage only, fast, for breadth) and build-fuzz-asan/ (coverage with
# AddressSanitizer and UndefinedBehaviorSanitizer). The release program keeps Debian's shared
# libjpeg.
#
#   run.sh [SECONDS]               every target SECONDS in the fast build from its seeds and the
#                                  kept corpus, then SECONDS in the sanitizer build over what grew
#   run.sh build                   only builds both
#   run.sh run fast|asan TARGET SECONDS [libFuzzer options...]
#                                  one run; new inputs go to build-fuzz/corpus/TARGET
#   run.sh merge [TARGET...]       minimises the kept and the grown corpus into tests/fuzz/corpus/
#   run.sh coverage [TARGET...]    edges the kept corpus reaches, in libjpeg-turbo and in ours
#
# Crashes, leaks and slow inputs are written to build-fuzz/crashes/TARGET/. The fuzzers run under
# nice, so they take only CPU that nothing else wants.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tests/fuzz"
fast="$root/build-fuzz"
asan="$root/build-fuzz-asan"
jobs=${JOBS:-2}

# The targets, with the longest input and the dictionary of each, from the one list of them.
targets=()
declare -A longest dictionaries
while read -r name length dict; do
  case $name in "" | "#"*) continue ;; esac
  targets+=("$name")
  longest[$name]=$length
  dictionaries[$name]=$dict
done <"$here/targets.txt"

max_len() {
  echo "${longest[$1]}"
}
dictionary() {
  [ "${dictionaries[$1]}" = - ] || echo "-dict=$here/${dictionaries[$1]}"
}

install_tools() {
  # nasm is not needed: the fuzz builds leave libjpeg-turbo's assembly out.
  bash "$root/tools/install_packages.sh" clang libclang-rt-14-dev llvm cmake dpkg-dev
}

# libjpeg-turbo as a static library with the given compiler flags, in BUILD/libjpeg-turbo.
# Without its SIMD code: assembly has no coverage and no sanitizer checks, and the C code it
# replaces is where the decoder's decisions are.
build_libjpeg() {
  local build=$1 flags=$2
  local dir="$build/libjpeg-turbo"
  [ -f "$dir/include/jpeglib.h" ] && return 0
  echo "Building libjpeg-turbo from Debian's source package into $dir"
  bash "$root/tools/libjpeg_turbo_source.sh" "$dir/src"
  cmake -S "$dir/src/libjpeg-turbo" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_C_FLAGS="$flags" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=OFF >"$dir/build.log" 2>&1 || { cat "$dir/build.log"; return 1; }
  # Only the library: the instrumented tools would need a fuzzer runtime to link.
  cmake --build "$dir/build" -j "$jobs" --target jpeg-static >>"$dir/build.log" 2>&1 ||
    { tail -50 "$dir/build.log"; return 1; }
  mkdir -p "$dir/include"
  cp "$dir/src/libjpeg-turbo/"{jpeglib.h,jmorecfg.h,jerror.h} "$dir/build/jconfig.h" \
    "$dir/include/"
}

# Our code also gets the usual switch of fuzz builds, which lowers the decoder's pixel limit.
build_one() {
  local build=$1 flags=$2
  build_libjpeg "$build" "$flags"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DFP_BUILD_FUZZERS=ON -DFP_BUILD_WINDOW=OFF -DFP_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$flags -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION" \
    -DJPEG_INCLUDE_DIR="$build/libjpeg-turbo/include" \
    -DJPEG_LIBRARY_RELEASE="$build/libjpeg-turbo/build/libjpeg.a" \
    -DJPEG_LIBRARY="$build/libjpeg-turbo/build/libjpeg.a" >/dev/null
  cmake --build "$build" -j "$jobs"
}

build_all() {
  install_tools
  build_one "$fast" "-fsanitize=fuzzer-no-link"
  build_one "$asan" "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
}

memory_tmp() {
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then echo /dev/shm; else echo "${TMPDIR:-/tmp}"; fi
}

# BUILD TARGET SECONDS [options]: new inputs go to the shared grown corpus, which the sanitizer
# build later reads.
run_one() {
  local kind=$1 target=$2 seconds=$3
  shift 3
  local build=$fast
  [ "$kind" = asan ] && build=$asan
  local corpus="$fast/corpus/$target" crashes="$fast/crashes/$target"
  mkdir -p "$corpus" "$crashes" "$here/corpus/$target"
  echo "== ${target}_fuzzer ($kind) for $seconds s"
  # The fuzz builds refuse pictures above a megapixel, so an input takes milliseconds; the timeout
  # counts wall time, which under nice on a busy machine is many times the CPU time, so it leaves
  # plenty of room and reports only real hangs.
  # The targets write content files below a temporary folder: in memory they run several times
  # faster than on a disk.
  TMPDIR=$(memory_tmp) nice -n 19 "$build/tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=25 \
    -rss_limit_mb=2048 -max_len="$(max_len "$target")" -artifact_prefix="$crashes/" \
    -print_final_stats=1 $(dictionary "$target") "$@" "$corpus" "$here/corpus/$target" \
    "$here/seeds/$target"
}

# The kept corpus is replaced by a minimal set that reaches every edge the kept, the grown and the
# seed inputs reach together (by the fast build, whose coverage includes libjpeg's). Edges only,
# not how often each is hit: that keeps the repository's corpus a fraction of the size.
merge() {
  local target
  for target in "$@"; do
    local kept="$here/corpus/$target" fresh="$fast/merged/$target" grown="$fast/snapshot/$target"
    # A running fuzzer removes inputs it has reduced: merge a copy.
    rm -rf "$fresh" "$grown"
    mkdir -p "$fresh" "$fast/corpus/$target" "$(dirname "$grown")"
    cp -r "$fast/corpus/$target" "$grown"
    TMPDIR=$(memory_tmp) "$fast/tests/fuzz/${target}_fuzzer" -merge=1 -use_counters=0 -max_len="$(max_len "$target")" -timeout=25 \
      -rss_limit_mb=2048 "$fresh" "$kept" "$grown" "$here/seeds/$target" \
      2>"$fast/merge_$target.log" || { tail -20 "$fast/merge_$target.log"; return 1; }
    rm -rf "$kept"
    mv "$fresh" "$kept"
    echo "$target: $(find "$kept" -type f | wc -l) files, $(find "$kept" -type f -exec cat {} + | wc -c) bytes"
  done
}

# Edges the kept corpus reaches, split into libjpeg-turbo's, ours (core/ and the target) and the
# rest (standard library headers), as "reached/instrumented" per part.
coverage() {
  local target
  for target in "$@"; do
    "$fast/tests/fuzz/${target}_fuzzer" -runs=0 -print_coverage=1 -rss_limit_mb=2048 \
      "$here/corpus/$target" 2>&1 |
      awk -v target="$target" '
        /^(UN)?COVERED_FUNC:/ {
          split($5, e, "/"); file = $NF
          part = file ~ /libjpeg-turbo/ ? "libjpeg" : file ~ /\/(core|tests)\// ? "ours" : "other"
          reached[part] += e[1]; total[part] += e[2]
        }
        END {
          printf "%s:", target
          for (part in total) printf " %s %d/%d", part, reached[part], total[part]
          printf "\n"
        }'
  done
}

case ${1:-60} in
  build) build_all ;;
  run)
    shift
    run_one "$@"
    ;;
  coverage)
    shift
    [ $# -gt 0 ] || set -- "${targets[@]}"
    coverage "$@"
    ;;
  merge)
    shift
    [ $# -gt 0 ] || set -- "${targets[@]}"
    merge "$@"
    ;;
  *)
    seconds=${1:-60}
    build_all
    for target in "${targets[@]}"; do
      run_one fast "$target" "$seconds"
      run_one asan "$target" "$seconds"
    done
    ;;
esac

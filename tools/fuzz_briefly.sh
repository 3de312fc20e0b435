#!/usr/bin/env bash
# Builds the libFuzzer targets of a fuzz folder (tests/data/fuzz,
# tests/statements/fuzz) with clang++ in a build folder of their own and runs
# each for a few seconds from an empty corpus. Exits 77
# (skipped) when clang++ cannot build libFuzzer targets here, 1 when a build
# fails or a target finds a fault (its input is left in the build folder).
# The compiler is clang++, or $PENNANT_FUZZ_CXX when that is set.
# usage: fuzz_briefly.sh FUZZ-SOURCE-FOLDER BUILD-FOLDER SECONDS TARGET...
set -u
if [ $# -lt 4 ]; then
  echo "usage: fuzz_briefly.sh FUZZ-SOURCE-FOLDER BUILD-FOLDER SECONDS TARGET..." >&2
  exit 2
fi
source_dir="$1"
build="$2"
seconds="$3"
shift 3
targets=("$@")
compiler="${PENNANT_FUZZ_CXX:-clang++}"

if ! command -v "$compiler" >/dev/null 2>&1; then
  echo "fuzz_briefly: no $compiler here: skipped"
  exit 77
fi
# Scratch space, in memory where there is room (the data-file target writes a
# file per run).
probe="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' \
  >"$probe/probe.cpp"
if ! "$compiler" -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  echo "fuzz_briefly: $compiler cannot build libFuzzer targets: skipped"
  exit 77
fi

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$source_dir" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$compiler" >"$probe/configure.log" 2>&1 ||
    { cat "$probe/configure.log"; echo "fuzz_briefly: configure failed"; exit 1; }
fi
cmake --build "$build" --target "${targets[@]}" >"$probe/build.log" 2>&1 ||
  { cat "$probe/build.log"; echo "fuzz_briefly: build failed"; exit 1; }

failed=0
for target in "${targets[@]}"; do
  corpus="$probe/$target"
  mkdir -p "$corpus"
  if (cd "$build" && TMPDIR="$probe" "./$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" >"$probe/$target.log" 2>&1); then
    echo "fuzz_briefly: $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$probe/$target.log" |
      grep -o '[0-9]*$') runs, no fault"
  else
    tail -40 "$probe/$target.log"
    echo "fuzz_briefly: $target found a fault; its input is in $build (crash-*)"
    failed=1
  fi
done
exit "$failed"

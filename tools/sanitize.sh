#!/usr/bin/env bash
# The whole suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/. ./test calls it after the normal
# run, with ctest's arguments:
#
#     source "$ROOT/tools/sanitize.sh" && pennant_sanitized_tests "$@"
#
# A sanitizer report fails the test that made it (UBSan and ASan stop the
# program; LeakSanitizer reports at its exit). Leaks inside the system's
# libraries (font configuration, the toolkit's caches), which nothing of
# Pennant's can free, are suppressed by tools/lsan.supp.

# PENNANT_SKIP_SANITIZED=1 leaves it out (a quick run while working).

pennant_sanitized_tests() {
  local root build jobs
  if [ "${PENNANT_SKIP_SANITIZED:-}" = 1 ]; then
    echo "sanitized run left out (PENNANT_SKIP_SANITIZED=1)"
    return 0
  fi
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  build="$root/build-asan"
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_PROJECT_INCLUDE="$root/tools/sanitize.cmake" -DPENNANT_SANITIZE=ON >/dev/null || return 1
  (
    # The options hold for the build too: its test discovery runs the test
    # programs, and their exit is checked for leaks like any other.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
    export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    cmake --build "$build" -j "$jobs" &&
      cd "$build" &&
      ctest --output-on-failure -j "$jobs" -LE long "$@"
  )
}

#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy, over every tracked .cpp
# file, compiled as BUILD_DIR/compile_commands.json says, and fails naming
# each warning (and each error clang-tidy meets) when there is any.
#
#     tools/check_tidy.sh BUILD_DIR [SOURCE_ROOT]
#
# SOURCE_ROOT defaults to the tree this script is in. The files are checked
# PENNANT_TIDY_JOBS at a time, half the processors unless told.
set -euo pipefail
build="${1:?usage: check_tidy.sh BUILD_DIR [SOURCE_ROOT]}"
root="${2:-$(cd "$(dirname "$0")/.." && pwd)}"
jobs="${PENNANT_TIDY_JOBS:-$(($(nproc 2>/dev/null || echo 2) / 2))}"
[ "$jobs" -ge 1 ] || jobs=1

command -v clang-tidy >/dev/null 2>&1 || {
    echo "check_tidy: clang-tidy is not installed (tools/setup.sh installs it)" >&2
    exit 2
}
[ -r "$build/compile_commands.json" ] || {
    echo "check_tidy: no $build/compile_commands.json; configure the build first" >&2
    exit 2
}

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The longest files first, so that no long one is left to run alone at the end.
(cd "$root" && git ls-files '*.cpp' | xargs -r stat -c '%s %n' | sort -rn | cut -d' ' -f2-) >"$out/files"
[ -s "$out/files" ] || { echo "check_tidy: no tracked .cpp files under $root" >&2; exit 2; }

started=$SECONDS
# clang-tidy exits non-zero only when it could not check a file; its
# warnings come on the output, one "FILE:LINE:COL: warning: ... [check]" line
# each, repeated for a header by every file that includes it.
status=0
(cd "$root" && xargs -d '\n' -P "$jobs" -n 1 clang-tidy -p "$build" --quiet <"$out/files" >"$out/report" 2>"$out/errors") ||
    status=$?
grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$out/report" | sed "s|^$root/||" | sort -u >"$out/findings" || true

files=$(wc -l <"$out/files")
found=$(wc -l <"$out/findings")
if [ "$found" -gt 0 ] || [ "$status" -ne 0 ]; then
    cat "$out/findings"
    if [ "$status" -ne 0 ]; then
        echo "check_tidy: clang-tidy could not check every file (status $status):"
        grep -v 'warnings\? generated\.$' "$out/errors" | head -40 || true
    fi
    echo "check_tidy: $found findings in $files files ($((SECONDS - started)) s)"
    exit 1
fi
echo "check_tidy: $files files clean ($((SECONDS - started)) s, $jobs at a time)"

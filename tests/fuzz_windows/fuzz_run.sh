#!/usr/bin/env bash
# One fuzz run: makes the script for VARIANT with STEPS steps, runs it leniently
# in a fresh folder (a step on a control that is missing or disabled is
# skipped), then checks every data set of the folder. Fails when the program
# crashes or the script's last steps find it gone, when the run takes more
# than its time (a hang), or when `pennant-data check` finds a problem. The
# folder and the script are kept when it fails.
# usage: fuzz_run.sh MAKE-SCRIPT PENNANT-DRIVE PENNANT-DATA VARIANT STEPS FIXTURES DRIVE-FIXTURES [HELP.IDT]
set -uo pipefail
make_script="$1" drive="$2" data="$3" variant="$4" steps="$5" fixtures="$6" shared="$7" help="${8:-}"
base="$(mktemp -d "${TMPDIR:-/tmp}/pennant-fuzz-$variant-XXXXXX")"
mkdir -p "$base/work"
"$make_script" "$variant" "$steps" "$fixtures" "$shared" ${help:+"$help"} >"$base/fuzz.drive" || { echo "fuzz_run: no script"; exit 1; }
start=$(date +%s)
PENNANT_DRIVE_LENIENT=1 PENNANT_DRIVE_DIR="$base/work" timeout 800 "$drive" "$base/fuzz.drive" >"$base/drive.log" 2>&1
status=$?
echo "fuzz_run: variant $variant, $steps steps in $(( $(date +%s) - start )) s: $(grep -h 'steps skipped' "$base/drive.log")"
if [ $status -ne 0 ]; then
  tail -n 30 "$base/drive.log"
  [ $status -eq 124 ] && echo "fuzz_run: the run did not end in time (kept in $base)" ||
    echo "fuzz_run: pennant-drive ended with status $status (kept in $base)"
  exit 1
fi
# Every data file the run left is checked by name. (The fuzz may point an
# account at data sets that do not exist, typing new file names into Update
# Accounts; that is the user's setting, not damage, so the account master's
# list of names is not the measure.) A file an operation built under a name
# of its own must be gone. The undo history and the backups are the
# program's own and no data sets of the user's.
names=()
while IFS= read -r file; do
  name="${file#./}"
  name="${name%.IDT}"
  names+=("${name//\//\\}")
done < <(cd "$base/work" && find . -path ./Backups -prune -o -name '*.IDT' ! -path ./Undo.IDT -print | sort)
leftovers=$(printf '%s\n' "${names[@]}" | grep '\(^\|\\\)~' || true)
if [ -n "$leftovers" ]; then
  echo "fuzz_run: left behind: $leftovers (kept in $base)"
  exit 1
fi
if ! (cd "$base/work" && "$data" check "${names[@]}" >"$base/check.log" 2>&1); then
  cat "$base/check.log"
  echo "fuzz_run: the data sets have problems (kept in $base)"
  exit 1
fi
rm -rf "$base"

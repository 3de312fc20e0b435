#!/usr/bin/env bash
# The disk is full when Re~org Check Data Set would begin: the backup it
# makes first cannot be written, so it says so and does not run, and the
# register, its control record and the status line stay as they were. No file may grow beyond 16 KiB while the program runs; the
# register of 300 checks is made before that, so the new data set cannot
# hold it. Usage: disk_full.sh PENNANT-DRIVE PENNANT-DATA
set -euo pipefail
DRIVE="$1"
DATA="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
cd "$DIR"
"$DATA" load Accnt account "$HERE/../fixtures/account.tsv"
{
  printf '0000\t..Control Record\t-2\t12/31/26\t0\t300\t\tD\t1\t401\t0\n'
  for n in $(seq 101 400); do
    printf '%04d\tGas Co\t%d\t12/02/26\t0\t1\t\tW\t1\t0\t0\n' "$n" "$n"
  done
} | "$DATA" load Checks check
# A write past the limit then fails as on a full disk instead of ending the
# program with the signal.
trap '' XFSZ
ulimit -f 16
PENNANT_DRIVE_DIR="$DIR" "$DRIVE" "$HERE/disk_full.drive.in"

#!/usr/bin/env bash
# Cancel in the confirmation of Re~org Check Data Set and of Start New ~Year
# leaves the check data file byte for byte as it was, deleted slots and all.
# Usage: cancel_untouched.sh PENNANT-DRIVE PENNANT-DATA
set -euo pipefail
DRIVE="$1"
DATA="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
cd "$DIR"
"$DATA" load Accnt account "$HERE/../fixtures/account.tsv"
cp "$HERE/fixtures/three_live_two_deleted.IDT" Checks.IDT
PENNANT_DRIVE_DIR="$DIR" "$DRIVE" "$HERE/cancel_untouched.drive.in"
cmp Checks.IDT "$HERE/fixtures/three_live_two_deleted.IDT"

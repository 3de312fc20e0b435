#!/usr/bin/env bash
# A new account's first start, then a restart before any check was written:
# the check offered is still 100, as the control record keeps it.
set -euo pipefail
DRIVE="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
PENNANT_DRIVE_DIR="$DIR" "$DRIVE" "$HERE/restart_first_check.first.drive.in"
PENNANT_DRIVE_DIR="$DIR" "$DRIVE" "$HERE/restart_first_check.again.drive.in"

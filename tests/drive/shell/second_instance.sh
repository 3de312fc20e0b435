#!/usr/bin/env bash
# A second Pennant started in a folder where one is running is refused and
# changes nothing. The running one is stood in for by a process holding the
# folder's lock.
set -euo pipefail
DRIVE="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
DIR="$(mktemp -d)"
trap 'pkill -P "$HOLDER" 2>/dev/null || true; kill "$HOLDER" 2>/dev/null || true; rm -rf "$DIR"' EXIT
flock "$DIR/.pennant.lock" sleep 60 </dev/null >/dev/null 2>&1 &
HOLDER=$!
for _ in $(seq 50); do
  if ! flock -n "$DIR/.pennant.lock" true 2>/dev/null; then break; fi
  sleep 0.1
done
PENNANT_DRIVE_DIR="$DIR" "$DRIVE" "$HERE/second_instance.drive.in"

#!/usr/bin/env bash
# The real program on a virtual X server: its main window appears titled
# "Pennant - Checking Account", a screenshot is taken, and closing the window
# ends the program with status 0.
#   smoke.sh PENNANT X-HELPER [SCREENSHOT]
set -euo pipefail
pennant=$1
helper=$2
shot=${3:-}
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "smoke: $tool is not installed (Debian packages xvfb and xdotool)" >&2
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -n "$shot" ] || shot="$work/screen.png"

cat >"$work/inside.sh" <<'INSIDE'
set -euo pipefail
pennant=$1 helper=$2 shot=$3
unset QT_QPA_PLATFORM
"$pennant" >"$PWD/pennant.log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --name '^Pennant - Checking Account$' | head -n 1) || {
  echo "smoke: no window titled \"Pennant - Checking Account\" appeared" >&2
  cat "$PWD/pennant.log" >&2
  kill "$pid" 2>/dev/null
  exit 1
}
echo "smoke: main window $window: $(xdotool getwindowname "$window")"
# Let the first paint reach the screen before the picture is taken.
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  if "$helper" shot "$shot"; then break; fi
  [ "$attempt" = 10 ] && { echo "smoke: the screenshot shows nothing" >&2; kill "$pid"; exit 1; }
  sleep 0.5
done
"$helper" close "$window"
for attempt in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "smoke: the program did not end after its window was closed" >&2
  kill "$pid"
  exit 1
fi
status=0
wait "$pid" || status=$?
echo "smoke: pennant ended with status $status"
[ "$status" = 0 ]
INSIDE

cd "$work"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$pennant" "$helper" "$shot"

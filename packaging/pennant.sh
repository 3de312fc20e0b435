#!/bin/sh
# Starts Pennant in its data folder. Installed as `pennant` on the PATH; ./run
# starts a build through it as well.
#   pennant           data in $XDG_DATA_HOME/pennant (else ~/.local/share/pennant)
#   pennant FOLDER    data in FOLDER
#
# The program keeps every data set in the folder it starts in, and reads the
# help from there too, so the help data set is copied beside the account
# master; a newer help (a newer package or build) replaces an older copy, which
# the program only reads. The program and the help are found beside this
# script in the installed tree (bin/ -> libexec/pennant/, share/pennant/);
# PENNANT_PROGRAM and PENNANT_HELP name others (./run gives its build's).
set -eu

usage() {
  echo "usage: pennant [DATA-FOLDER]" >&2
  exit 2
}
[ $# -le 1 ] || usage
case "${1:-}" in -*) usage ;; esac

prefix="$(dirname "$(readlink -f "$0")")/.."
program="${PENNANT_PROGRAM:-$prefix/libexec/pennant/pennant}"
help="${PENNANT_HELP:-$prefix/share/pennant/Help.IDT}"
data="${1:-${XDG_DATA_HOME:-$HOME/.local/share}/pennant}"

mkdir -p "$data"
chmod 700 "$data" 2>/dev/null || true

if [ -e "$help" ] && { [ ! -e "$data/Help.IDT" ] || [ "$help" -nt "$data/Help.IDT" ]; }; then
  cp "$help" "$data/Help.IDT"
  chmod 600 "$data/Help.IDT"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display to show Pennant's window on (DISPLAY is not set)." >&2
  echo "Start it from a desktop session, or under a virtual one: xvfb-run pennant" >&2
  exit 1
fi

cd "$data"
exec "$program"

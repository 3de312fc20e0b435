#!/usr/bin/env bash
# Shared set-up of ./run and ./test: install what is missing, then build in build/.
set -euo pipefail

PENNANT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PENNANT_BUILD="$PENNANT_ROOT/build"

# Debian packages the build, the tests and the program need.
PENNANT_PACKAGES=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev libqt6printsupport6 libgl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  xvfb xauth xdotool poppler-utils hledger
  fonts-dejavu-core fonts-liberation
)

pennant_install_packages() {
  local missing=()
  for p in "${PENNANT_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "Pennant needs these Debian packages: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

pennant_build() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$PENNANT_ROOT" -B "$PENNANT_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$PENNANT_BUILD" -j "$jobs"
}

pennant_install_packages
pennant_build

#!/usr/bin/env bash
# Shared set-up of ./run and ./test, sourced by both: what Pennant needs from
# Debian, and its build by one of the presets of CMakePresets.json.
#   pennant_install_packages    install what is missing (apt-get, as root or through sudo)
#   pennant_build PRESET        configure and build: default (build/, warnings
#                               are errors), asan (build-asan/), release (build-release/)
set -euo pipefail

PENNANT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the build, the tests, the package and the program need.
PENNANT_PACKAGES=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev libqt6printsupport6 qt6-charts-dev libgl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libofx-dev hledger
  xvfb xauth xdotool poppler-utils
  fonts-dejavu-core fonts-liberation
  librsvg2-bin dpkg-dev file desktop-file-utils appstream
  clang-format clang-tidy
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
  local preset="$1" jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  (cd "$PENNANT_ROOT" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j "$jobs")
}

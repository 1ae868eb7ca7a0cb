#!/usr/bin/env bash
# Installs the Debian packages Vorcasta needs to build, run and test, and only those still missing.
set -euo pipefail

PACKAGES=(
  cmake g++ make ninja-build pkg-config
  qt6-base-dev zlib1g-dev libtag1-dev libmediainfo-dev libebur128-dev libcue-dev
  libgtest-dev libgmock-dev
  ffmpeg xvfb xauth python3-mutagen help2man lintian rsync libqt6sql6-sqlite
  fonts-dejavu-core clang-format desktop-file-utils
  openssh-server parallel
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null || true)
  [[ "$status" == ii* ]] || missing+=("$pkg")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"

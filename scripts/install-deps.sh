#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run, test and
# benchmark. Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-serialport-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools linguist-qt6
  qt6-charts-dev libqt6opengl6-dev libgl-dev
  libmodbus-dev mbpoll
  xvfb xauth fonts-dejavu-core fonts-dseg
  clang libclang-rt-14-dev
  # the Debian package and its test: dpkg-shlibdeps, lintian, the desktop
  # entry and AppStream validators, man pages, the manual PDFs and the
  # commissioning report read back by its tests (pdftotext, pdfinfo), completion
  dpkg-dev lintian desktop-file-utils appstream man-db poppler-utils bash-completion
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs what is needed, builds, and makes the Debian package
# build/package/delvo-cfg_<version>_amd64.deb (override the build folder with
# BUILD_DIR). Install it with: sudo apt install ./build/package/delvo-cfg_*.deb
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/install-deps.sh"
BUILD_DIR="$BUILD_DIR" BUILD_TARGETS="delvo-cfg delvo-cli delvo-sim delvo_translations delvo_manuals delvo_package_docs" \
  "$ROOT/scripts/build.sh"
rm -rf "$BUILD_DIR/package"
cpack -G DEB -B "$BUILD_DIR/package" --config "$BUILD_DIR/CPackConfig.cmake" >/dev/null
rm -rf "$BUILD_DIR/package/_CPack_Packages"
DEB="$(ls "$BUILD_DIR"/package/delvo-cfg_*.deb)"
echo "$DEB"
echo "Install it with: sudo apt install $DEB"

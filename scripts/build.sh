#!/usr/bin/env bash
# Configures and builds the project into build/ (or $BUILD_DIR). Extra
# arguments go to the configure step; BUILD_TARGETS (space-separated) limits
# the build to those targets.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
TARGET_ARGS=()
for target in ${BUILD_TARGETS:-}; do TARGET_ARGS+=(--target "$target"); done
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${TARGET_ARGS[@]}"

#!/usr/bin/env bash
# Builds the program and its screenshot tool, then opens every window on a
# virtual X display (Xvfb) against virtual instruments and saves what a user
# sees, in Polish and in English, as PNG files in shots/ (or $SHOTS_DIR).
# Extra arguments name the scenes to take (all when none).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SHOTS_DIR="${SHOTS_DIR:-$ROOT/shots}"
"$ROOT/scripts/install-deps.sh"
BUILD_DIR="$BUILD_DIR" BUILD_TARGETS="delvo-shots delvo-sim delvo_translations" \
  "$ROOT/scripts/build.sh"

if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR="$(mktemp -d)"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
mkdir -p "$SHOTS_DIR"
status=0
for lang in pl en; do
  xvfb-run -a -s "-screen 0 1600x1200x24" \
    "$BUILD_DIR/bin/delvo-shots" --out "$SHOTS_DIR" --lang "$lang" "$@" || status=1
done
echo "Screenshots in $SHOTS_DIR"
exit $status

#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/install-deps.sh"
BUILD_DIR="$BUILD_DIR" "$ROOT/scripts/build.sh"

PROGRAM=("$BUILD_DIR/bin/delvo-cfg" "$@")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  # A machine without a desktop (a server, a container): the window opens
  # on a virtual X display instead; end the program with Ctrl+C.
  echo "No display found: starting delvo-cfg on a virtual X display (xvfb-run)." >&2
  if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    export XDG_RUNTIME_DIR="$(mktemp -d)"
    chmod 700 "$XDG_RUNTIME_DIR"
  fi
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "${PROGRAM[@]}"
fi
exec "${PROGRAM[@]}"

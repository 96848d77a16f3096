#!/usr/bin/env bash
# The link against a faulty virtual instrument over the pty, TCP and UDP for
# a while: lost, late, damaged and surplus answers and dropped connections
# (tests/reliability/tst_soak.cpp says what is checked). Prints the figures
# of each transport: requests, outcomes, sweeps, transfers, memory.
#   scripts/soak.sh [SECONDS_PER_TRANSPORT]    (default 120)
# Builds into build/ (or $BUILD_DIR) unless SOAK_NO_BUILD is set.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SECONDS_PER_TRANSPORT="${1:-120}"
if [[ -z "${SOAK_NO_BUILD:-}" ]]; then
  "$ROOT/scripts/install-deps.sh"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target test_soak delvo-sim
fi
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export DELVO_SOAK_SECONDS="$SECONDS_PER_TRANSPORT"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
"$BUILD_DIR/bin/test_soak" >"$log" 2>&1 || status=$?
grep -E '^(QINFO|FAIL|PASS|Totals|   Loc)' "$log" || cat "$log"
exit "$status"

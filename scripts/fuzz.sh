#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a while.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET [TARGET...]]
#
# SECONDS_PER_TARGET defaults to 300; TARGET names are those of fuzz/
# (rtu_reply tcp_reply udp_reply description inifile cfg_file translation
# strtoval), all by default. The corpus each run grows is kept in
# $BUILD_DIR/fuzz-corpus/<target> and seeds the next run; an input that
# crashes, hangs (over 10 s) or exhausts memory is saved in
# $BUILD_DIR/fuzz-artifacts/<target>/ (copy it into fuzz/regressions/<target>/
# once fixed). Prints the executions of each target; exits non-zero when
# any target found something.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_PER_TARGET="${1:-300}"
shift || true
ALL_TARGETS=(rtu_reply tcp_reply udp_reply description inifile cfg_file translation strtoval)
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=("${ALL_TARGETS[@]}")

"$ROOT/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDELVO_FUZZ=ON -DDELVO_SANITIZE=ON >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export LC_ALL=C.UTF-8

failed=0
summary=()
for target in "${TARGETS[@]}"; do
  corpus="$BUILD_DIR/fuzz-corpus/$target"
  artifacts="$BUILD_DIR/fuzz-artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  # libFuzzer takes folders; single seed files are copied into the corpus.
  seed_dirs=()
  while IFS= read -r seed; do
    [[ -z "$seed" ]] && continue
    if [[ -d "$seed" ]]; then seed_dirs+=("$seed"); else cp -n "$seed" "$corpus/"; fi
  done <"$BUILD_DIR/fuzz-seeds/$target.txt"

  log="$BUILD_DIR/fuzz-artifacts/$target.log"
  echo "== fuzz_$target for ${SECONDS_PER_TARGET} s"
  before=$(find "$artifacts" -type f | wc -l)
  status=0
  "$BUILD_DIR/bin/fuzz_$target" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "${seed_dirs[@]}" >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
  found=$(($(find "$artifacts" -type f | wc -l) - before))
  summary+=("$(printf '%-12s %12s executions  exit %d  %d findings' "$target" "${runs:-?}" "$status" "$found")")
  if ((status != 0 || found != 0)); then
    failed=1
    grep -E 'ERROR|runtime error|property broken|Test unit written' "$log" | head -5 || true
  fi
done

echo "== summary (${SECONDS_PER_TARGET} s per target)"
printf '%s\n' "${summary[@]}"
exit "$failed"

#!/usr/bin/env bash
# Runs the whole suite several times in a row on a loaded machine: one busy process per core beside ctest at twice
# the cores, with no second try for a failing test. Builds first, as the test command does.
#
#   scripts/run-tests-under-load.sh [rounds]      (default 5; KILN_LOAD_JOBS overrides ctest's parallelism)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/ci"
rounds=${1:-5}
cores=$(nproc)
jobs=${KILN_LOAD_JOBS:-$((2 * cores))}

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKILN_SANITIZE=ON -DKILN_TESTS=ON >/dev/null
cmake --build "$build" --parallel "$cores"

load=()
stop_load() { [ ${#load[@]} -eq 0 ] || kill "${load[@]}" 2>/dev/null || true; }
trap stop_load EXIT
for _ in $(seq 1 "$cores"); do
  (while :; do :; done) &
  load+=($!)
done
echo "Load: $cores busy processes; ctest --parallel $jobs; $rounds rounds"

cd "$build"
for round in $(seq 1 "$rounds"); do
  started=$(date +%s)
  if ctest --parallel "$jobs" --output-on-failure --timeout 600 >"$build/load-round-$round.log" 2>&1; then
    echo "round $round: passed in $(($(date +%s) - started)) s"
  else
    echo "round $round: FAILED after $(($(date +%s) - started)) s; failures:"
    grep -E '^\s*[0-9]+ - ' "$build/load-round-$round.log" || true
    echo "whole output: $build/load-round-$round.log"
    exit 1
  fi
done
echo "$rounds of $rounds rounds passed under load"

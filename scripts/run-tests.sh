#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, and runs the
# whole test suite in parallel.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/ci"

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/check-format.sh"
python3 "$root/scripts/check-function-length.py"
jobs=$(nproc)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKILN_SANITIZE=ON -DKILN_TESTS=ON >/dev/null
cmake --build "$build" --parallel "$jobs"
cd "$build"
# A test that fails is run once more: a few tests wait on transfers and idle timers that a fully loaded machine can
# stretch past their limits. One that fails twice fails the run; every failure is printed either way.
ctest --parallel "$jobs" --output-on-failure --timeout 300 --repeat until-pass:2

#!/usr/bin/env bash
# Prints "<test> <target>" for each test of a build folder that matches a ctest regular expression and runs a
# program of the build: the targets scripts/run-tsan.sh must build. The pairs come from the list CMake writes
# (tests/test-targets.txt, see kiln_test_target); tests that run only a script (fixture steps) need no target.
#   tests/tsan/test-targets.sh <build folder> [ctest regular expression]
set -euo pipefail
build=$1
tests=${2:-.}
list="$build/tests/test-targets.txt"
if [ ! -f "$list" ]; then
    echo "test-targets: $list is missing; configure $build with -DKILN_TESTS=ON" >&2
    exit 1
fi
(cd "$build" && ctest -N -R "$tests") | sed -n 's/^ *Test *#[0-9]*: \(.*\)$/\1/p' |
    awk 'NR == FNR {target[$1] = $2; next} $1 in target {print $1, target[$1]}' "$list" -

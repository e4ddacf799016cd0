#!/usr/bin/env bash
# Checks that every test of a build folder whose program lies in the build names its target (kiln_test_target),
# so that scripts/run-tsan.sh, which builds only the targets tests/tsan/test-targets.sh gives, can run any test.
# A test whose program is not built yet has no command in ctest's listing: it is taken as one of the build's.
#   tests/tsan/check-test-targets.sh <build folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
listed=$("$here/test-targets.sh" "$build" | cut -d' ' -f1)
built=$(cd "$build" && ctest --show-only=json-v1 | python3 -c '
import json, os, sys
build = sys.argv[1] + os.sep
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command")
    if not command or os.path.realpath(command[0]).startswith(build):
        print(test["name"])
' "$build")
missing=$(comm -23 <(sort <<<"$built") <(sort <<<"$listed"))
if [ -n "$missing" ]; then
    echo "Tests that run a program of the build without naming its target (kiln_test_target):" $missing >&2
    exit 1
fi
echo "$(wc -l <<<"$built") test(s) run programs of the build; each names its target"

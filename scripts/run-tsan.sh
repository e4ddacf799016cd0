#!/usr/bin/env bash
# Builds with ThreadSanitizer (in build/tsan) and runs the tests of every piece that runs our code on other threads
# or on the pool: transfer, download, upload, scene analysis, TARN, the job list (rendercore), the websocket, the
# INI reads and the settings store, and the probe that checks this run's own suppressions (tsan-concurrentprobe).
# Qt itself is not instrumented: tests/tsan/qtlocks_tsan.cpp, preloaded, declares Qt's locks and hand-offs to the
# sanitizer, and tests/tsan/tsan.supp silences only reports whose racing accesses lie inside Qt (and inside the
# uninstrumented UDT). The reports left are collected in build/tsan/reports/all.txt; the run fails when a test
# fails or when one of the races fixed before comes back, and with KILN_TSAN_STRICT=1 on any report. The build
# runs CMAKE_BUILD_PARALLEL_LEVEL jobs when it is set.
#   scripts/run-tsan.sh [ctest regular expression]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/tsan"
tests=${1:-'^(transfer|download|upload|sceneanalysis|tarn|tarn_c|rendercore|web)-|^(types-ini|configuration-store|tsan-concurrentprobe)$'}
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKILN_TSAN=ON -DKILN_TESTS=ON >/dev/null
# Only what the chosen tests need: the targets of the programs they run (CMake lists them; a fixture step that
# runs a script has none), which depend on the programs and plug-ins they start, and the application folder's data
# files (the defaults and the store templates) that they read.
targets=$("$root/tests/tsan/test-targets.sh" "$build" "$tests" | cut -d' ' -f2 | sort -u)
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}" --target kiln_data $targets
g++ -shared -fPIC -O2 -Wall -Wextra -Werror $(pkg-config --cflags Qt5Core) -o "$build/libqtlocks_tsan.so" "$root/tests/tsan/qtlocks_tsan.cpp" -ldl

reports="$build/reports"
rm -rf "$reports"
mkdir -p "$reports"
export LD_PRELOAD="$build/libqtlocks_tsan.so"
export TSAN_OPTIONS="suppressions=$root/tests/tsan/tsan.supp:log_path=$reports/tsan:history_size=7:second_deadlock_stack=1:exitcode=0"
status=0
(cd "$build" && ctest -R "$tests" --parallel "$jobs" --timeout 900 --output-on-failure) || status=$?

# Each report once, as its own text block.
{ cat "$reports"/tsan.* 2>/dev/null || true; } | awk -v RS='==================\n' '/WARNING: ThreadSanitizer/ {print; print "=================="}' \
    > "$reports/all.txt"
count() { awk -v RS='==================\n' -v pattern="$1" -v other="$2" '$0 ~ pattern && $0 ~ other {n++} END {print n+0}' \
    "$reports/all.txt"; }
total=$(count 'WARNING: ThreadSanitizer' '.')
# The races fixed once, which must not come back: the rate control's teardown against its callbacks, the
# transfer's progress counters, the facade's queue mode set from the caller's thread, an Aspera rate change
# against the start of its session, the Arnold pass's stop against its compressor, and a scanner pass's file
# lists against the progress report that copies the scene.
teardown=$(count 'TarnCcc::(~TarnCcc|unload)' 'TarnCcc::(onACK|onPktReceived|onLoss|onTimeout|onPktSent)')
counters=$(count 'TarnRequest::GetProgress' 'TarnHandler2_0_0::(upload|download)Request')
queueMode=$(count 'SerialQueue::setMode' '.')
asperaOrder=$(count 'TarnAsperaJobPool::controlJob' 'kiln_aspera::(ascpArguments|Session::start)')
assCompressor=$(count 'kiln_asshelper::stop' 'kiln_asshelper::decompressArchives')
sceneLists=$(count 'kiln_analysis_result::onScannerLog' 'kiln_(asshelper::parseSceneFiles|rshelper::run)')
echo "ThreadSanitizer: $total report(s) in $reports/all.txt; rate-control teardown $teardown," \
     "progress counters $counters, queue mode $queueMode, Aspera order $asperaOrder," \
     "Arnold compressor $assCompressor, scene lists $sceneLists"
for fixed in "$teardown" "$counters" "$queueMode" "$asperaOrder" "$assCompressor" "$sceneLists"; do
    if [ "$fixed" -gt 0 ]; then
        status=1
    fi
done
# With --strict (KILN_TSAN_STRICT=1) any report fails the run.
if [ "${KILN_TSAN_STRICT:-0}" = 1 ] && [ "$total" -gt 0 ]; then
    status=1
fi
exit $status

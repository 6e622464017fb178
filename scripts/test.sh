#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the tests that need an X server run on the
# private test display that tests/x11/with-display starts and stops. Then the test programs of the libraries that
# manage memory by hand and the fuzz targets' replays (tests/fuzz) run again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ORV_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/deps.sh" --tests
"$ROOT/scripts/build.sh"
cd "$BUILD"
"$ROOT/tests/x11/with-display" ctest --output-on-failure -j "$(nproc)" "$@"

ASAN_BUILD="$BUILD-asan"
cmake -S "$ROOT" -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_SANITIZE=ON -DORV_BENCHMARKS=OFF \
    >/dev/null
cmake --build "$ASAN_BUILD" -j "$(nproc)" --target sanitized_tests
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$ASAN_BUILD"
ctest --output-on-failure -j "$(nproc)" -L '^(unit:(platform|shapes|model|canvas)_tests|fuzz)$'

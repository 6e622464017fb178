#!/usr/bin/env bash
# Fuzzes one target with libFuzzer for the given time:
#   tests/fuzz/run-fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is a name from tests/fuzz/CMakeLists.txt (options, style, shape, viewershape, lineend, model, manager, ini,
# points, language, blocks, clipboard, stroke).
# Installs clang and libFuzzer when they are missing (scripts/deps.sh --fuzz), builds the target with clang,
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer in build-fuzz/ (or $ORV_FUZZ_BUILD_DIR), then fuzzes it in
# one process, starting from its seed corpus and regression records. New inputs go to build-fuzz/fuzz-work/TARGET (the
# committed corpus stays as it is), a failing input to build-fuzz/fuzz-crashes/TARGET/. Once the fault is mended, put
# the input into tests/fuzz/regressions/TARGET/ so that every test run replays it.
# libFuzzer stops at the first failing input; `-fork=3 -ignore_crashes=1` after SECONDS goes on and collects them all
# (not minimised: `-minimize_crash=1 -exact_artifact_path=OUT INPUT` on the built target shrinks one).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
    exit 2
fi
TARGET="$1"
SECONDS_TO_RUN="$2"
shift 2
BUILD="${ORV_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

"$ROOT/scripts/deps.sh" --fuzz

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_SANITIZE=ON \
    -DORV_FUZZ=ON -DORV_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD" -j "${ORV_FUZZ_JOBS:-4}" --target "fuzz_$TARGET"

WORK="$BUILD/fuzz-work/$TARGET"
CRASHES="$BUILD/fuzz-crashes/$TARGET"
mkdir -p "$WORK" "$CRASHES"
SEEDS=()
for dir in corpus regressions; do
    [ -d "$ROOT/tests/fuzz/$dir/$TARGET" ] && SEEDS+=("$ROOT/tests/fuzz/$dir/$TARGET")
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# An input that takes over 10 s or 2 GB fails the run: the readers' work is bounded by the record's size.
exec "$BUILD/bin/fuzz_$TARGET" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$CRASHES/" "$@" "$WORK" "${SEEDS[@]}"

#!/usr/bin/env bash
# Runs the annotation model benchmark with TZ unset (as on most desktops), then counts the system calls of page draws.
#   bench/run-model-bench.sh BUILD_DIR [model_bench options...]
# Build it first in a Release tree: cmake --build BUILD_DIR --target model_bench
set -euo pipefail
BUILD="${1:?usage: $0 BUILD_DIR [options]}"
shift
BENCH="$BUILD/bin/model_bench"
[[ -x "$BENCH" ]] || { echo "no $BENCH: build the model_bench target first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

env -u TZ "$BENCH" "$@"

if ! command -v strace >/dev/null; then
    echo "system calls: strace is not installed, not counted"
    exit 0
fi
TRACE="$(mktemp)"
trap 'rm -f "$TRACE"' EXIT
for n in 200 2000; do
    env -u TZ strace -f -qq -o "$TRACE" "$BENCH" --draw-only "$n" --draws 10
    # Every call any thread made between the two markers, the markers left out.
    calls=$(awk '/close\(-1001\)/ {on = 1; next} /close\(-1002\)/ {on = 0} on' "$TRACE" | wc -l)
    echo "system calls in 10 page draws of $n shapes: $calls"
done

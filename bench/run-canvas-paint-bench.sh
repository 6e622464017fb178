#!/usr/bin/env bash
# Runs the canvas repaint benchmark on Qt's offscreen platform (no display needed).
#   bench/run-canvas-paint-bench.sh BUILD_DIR [canvas_paint_bench options...]
set -euo pipefail
BUILD="${1:?usage: $0 BUILD_DIR [options]}"
shift
BENCH="$BUILD/bin/canvas_paint_bench"
[[ -x "$BENCH" ]] || { echo "no $BENCH: build the canvas_paint_bench target first" >&2; exit 1; }
exec env QT_QPA_PLATFORM=offscreen "$BENCH" "$@"

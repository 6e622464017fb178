#!/usr/bin/env bash
# Runs the capture benchmark on the test display, next to ffmpeg's x11grab.
#   bench/run-capture-bench.sh BUILD_DIR [capture_bench options...]
exec "$(dirname "$0")/run-ffmpeg-peer-bench.sh" capture_bench "$@"

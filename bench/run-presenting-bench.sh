#!/usr/bin/env bash
# Runs the presenting benchmark on the test display, next to ffmpeg's x11grab; the first monitor is the audience.
#   bench/run-presenting-bench.sh BUILD_DIR [presenting_bench options...]
exec "$(dirname "$0")/run-ffmpeg-peer-bench.sh" presenting_bench "$@"

#!/usr/bin/env bash
# Runs a benchmark that measures itself next to ffmpeg's x11grab on the test display.
#   bench/run-ffmpeg-peer-bench.sh PROGRAM BUILD_DIR [options of the program...]
# Installs ffmpeg when it is missing (apt-get; this is the bench's own set-up, CI never runs it). The test display's
# second monitor becomes 1920x1080 and is the area measured (1920x1080+1280+0, a whole monitor).
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
PROGRAM="${1:?usage: $0 PROGRAM BUILD_DIR [options]}"
BUILD="${2:?usage: $0 PROGRAM BUILD_DIR [options]}"
shift 2
BENCH="$BUILD/bin/$PROGRAM"
[[ -x "$BENCH" ]] || { echo "no $BENCH: build the $PROGRAM target first" >&2; exit 1; }

source "$HERE/ffmpeg-setup.sh"
EnsureFfmpeg

ARGS=(--area 1920x1080+1280+0 "$@")
exec "$HERE/../tests/x11/with-display" bash -c '
    xrandr --addmode DUMMY1 1920x1080 2>/dev/null
    xrandr --output DUMMY1 --mode 1920x1080 --right-of DUMMY0 || exit 1
    exec "$0" "$@"' "$BENCH" "${ARGS[@]}"

#!/usr/bin/env bash
# Runs the capture benchmark on the test display, next to ffmpeg's x11grab.
#   bench/run-capture-bench.sh BUILD_DIR [capture_bench options...]
# Installs ffmpeg when it is missing (apt-get; this is the bench's own set-up, CI never runs it). The test display's
# second monitor becomes 1920x1080, so that the default area 1920x1080+1280+0 is a whole monitor.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:?usage: $0 BUILD_DIR [options]}"
shift
BENCH="$BUILD/bin/capture_bench"
[[ -x "$BENCH" ]] || { echo "no $BENCH: build the capture_bench target first" >&2; exit 1; }

if ! command -v ffmpeg >/dev/null; then
    SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ffmpeg
fi

ARGS=(--area 1920x1080+1280+0 "$@")
exec "$HERE/../tests/x11/with-display" bash -c '
    xrandr --addmode DUMMY1 1920x1080 2>/dev/null
    xrandr --output DUMMY1 --mode 1920x1080 --right-of DUMMY0 || exit 1
    exec "$0" "$@"' "$BENCH" "${ARGS[@]}"

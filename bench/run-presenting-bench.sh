#!/usr/bin/env bash
# Runs the presenting benchmark on the test display, next to ffmpeg's x11grab.
#   bench/run-presenting-bench.sh BUILD_DIR [presenting_bench options...]
# Installs ffmpeg when it is missing (apt-get; this is the bench's own set-up, CI never runs it). The test display's
# second monitor becomes 1920x1080 and is the presented area (1920x1080+1280+0); the first monitor is the audience.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:?usage: $0 BUILD_DIR [options]}"
shift
BENCH="$BUILD/bin/presenting_bench"
[[ -x "$BENCH" ]] || { echo "no $BENCH: build the presenting_bench target first" >&2; exit 1; }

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

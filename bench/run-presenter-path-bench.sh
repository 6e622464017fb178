#!/usr/bin/env bash
# The presenter's path on the test display, beside ffmpeg (capture only) and ffplay (capture and show) in the same run:
# ORVControl with a fresh profile at the frame rate, Ctrl+Shift+9, the viewer it starts showing the first monitor
# (made 1920x1080) on the second; see bench/presenter_path_bench.py.
#   bench/run-presenter-path-bench.sh BUILD_DIR [--seconds S] [--fps F] [--runs N] [--no-peers]
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:?usage: $0 BUILD_DIR [--seconds S] [--fps F] [--runs N] [--no-peers]}"
shift
BUILD="$(cd "$BUILD" && pwd)"
for program in ORVControl ORVViewer screen_animator audience_frames presenter_options; do
    [[ -x "$BUILD/bin/$program" ]] || { echo "no $BUILD/bin/$program: build it first" >&2; exit 1; }
done
source "$HERE/ffmpeg-setup.sh"
EnsureFfmpeg
exec "$HERE/../tests/x11/with-display" /usr/bin/python3 "$HERE/presenter_path_bench.py" "$BUILD/bin" "$@"

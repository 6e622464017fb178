#!/usr/bin/env bash
# Runs every presenting performance figure on the test display, each beside its reference from the same run:
#   - a fully changing and a static 1920x1080 screen at 50 fps (presenting_bench --mode screen, ffmpeg beside it);
#   - a pen stroke over 2,000 shapes and over an empty page, on a static and on a changing screen (--mode annotation);
#   - the command round trips of the session bus and of the message channel (roundtrip_bench);
#   - a fully changing 3840x2160 screen at 30 fps scaled to fit (--mode 4k, ffmpeg beside it).
# The second monitor (DUMMY1) is the presented screen, 1920x1080 and then 3840x2160; the first is the audience.
#   bench/run-presenting-perf.sh BUILD_DIR [--seconds S] [--no-ffmpeg]
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:?usage: $0 BUILD_DIR [--seconds S] [--no-ffmpeg]}"
shift
BUILD="$(cd "$BUILD" && pwd)"
for program in presenting_bench screen_animator roundtrip_bench; do
    [[ -x "$BUILD/bin/$program" ]] || { echo "no $BUILD/bin/$program: build the $program target first" >&2; exit 1; }
done
source "$HERE/ffmpeg-setup.sh"
EnsureFfmpeg

exec "$HERE/../tests/x11/with-display" bash -c '
    set -u
    BIN="$1"
    shift
    xrandr --addmode DUMMY1 1920x1080 2>/dev/null
    xrandr --output DUMMY1 --mode 1920x1080 --right-of DUMMY0 || exit 1
    rc=0
    "$BIN/presenting_bench" --mode screen "$@" || rc=1
    echo
    "$BIN/presenting_bench" --mode annotation --screen static "$@" || rc=1
    echo
    "$BIN/presenting_bench" --mode annotation --screen changing "$@" || rc=1
    echo
    "$BIN/roundtrip_bench" || rc=1
    echo
    # 3840x2160: the dummy driver may lack the mode; a 20 Hz timing keeps its pixel clock low.
    if ! xrandr --addmode DUMMY1 3840x2160 2>/dev/null; then
        xrandr --newmode orv3840x2160 176.00 3840 3888 3920 4000 2160 2163 2168 2200 +hsync +vsync 2>/dev/null
        xrandr --addmode DUMMY1 orv3840x2160 || exit 1
        MODE=orv3840x2160
    else
        MODE=3840x2160
    fi
    xrandr --output DUMMY1 --mode "$MODE" --right-of DUMMY0 || exit 1
    "$BIN/presenting_bench" --mode 4k "$@" || rc=1
    exit $rc' bash "$BUILD/bin" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the controller on the current X display.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
export QT_QPA_PLATFORM=xcb
exec "${ORV_BUILD_DIR:-$ROOT/build}/bin/ORVControl" "$@"

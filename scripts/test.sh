#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the tests that need an X server run on the
# private test display that tests/x11/with-display starts and stops.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/deps.sh" --tests
"$ROOT/scripts/build.sh"
cd "${ORV_BUILD_DIR:-$ROOT/build}"
exec "$ROOT/tests/x11/with-display" ctest --output-on-failure -j "$(nproc)" "$@"

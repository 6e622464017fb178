#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need, when they are missing:
#   scripts/deps.sh            the build and the programs
#   scripts/deps.sh --tests    also what the tests need (the private X server, its window manager, the buses)
#   scripts/deps.sh --fuzz     also clang and its libFuzzer for tests/fuzz/run-fuzz.sh
set -euo pipefail
PACKAGES=(
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6dbus6 libqt6printsupport6
    libxcb1-dev libxcb-randr0-dev libxcb-shm0-dev libxcb-xfixes0-dev libxcb-damage0-dev libxcb-xtest0-dev
    libxcb-keysyms1-dev libxcb-xinput-dev libx11-dev libx11-xcb-dev libgif-dev
    libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
)
if [[ "${1:-}" == "--tests" ]]; then
    PACKAGES+=(xserver-xorg-core xserver-xorg-video-dummy xfonts-base openbox dbus dbus-x11 xdotool x11-xserver-utils x11-utils trayer desktop-file-utils procps
        at-spi2-core python3-pyatspi python3-xlib python3-pil)
fi
if [[ "${1:-}" == "--fuzz" ]]; then
    PACKAGES+=(clang libclang-rt-dev)
fi
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Kurolo needs.
set -euo pipefail

PACKAGES=(
    # build
    cmake ninja-build g++ pkg-config clang-14 libclang-rt-14-dev clang-format-14 libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-svg-dev libgl-dev
    libxcb1-dev libxcb-keysyms1-dev libxcb-shape0-dev libxcb-xinput-dev libx11-dev libxi-dev
    libglib2.0-dev libpulse-dev libxcb-xtest0-dev libfontconfig-dev libxkbcommon-dev
    # run
    qt6-qpa-plugins libqt6svg6 fonts-ipafont-gothic shared-mime-info hicolor-icon-theme adwaita-icon-theme
    pulseaudio-utils qt6-translations-l10n
    # test
    xvfb xauth openbox tint2 trayer xdotool x11-utils x11-apps x11-xkb-utils xkb-data imagemagick
    liblnk-utils desktop-file-utils pulseaudio sox dbus weston xwayland
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

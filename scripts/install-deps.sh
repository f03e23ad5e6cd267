#!/usr/bin/env bash
# Installs the Debian 12 packages that one of Kurolo's commands needs, by set:
#   run      building and running the program (scripts/run.sh, cmake --install)
#   package  run, and making the Debian package (cpack -G DEB)
#   test     package, and every test, the sanitizer build, the fuzzers, the benchmarks and
#            lintian (scripts/test.sh, CI); the default
# With --list it prints the set's packages, one a line, and installs nothing.
set -euo pipefail

RUN=(
    # build
    cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    libxcb1-dev libxcb-keysyms1-dev libxcb-shape0-dev libxcb-xinput-dev libxcb-ewmh-dev
    libxcb-xfixes0-dev libxcb-shm0-dev libx11-dev libxi-dev libglib2.0-dev libpulse-dev libfontconfig-dev
    libxkbcommon-dev
    # what the program loads at run time
    qt6-qpa-plugins libqt6svg6 qt6-translations-l10n fonts-ipafont-gothic shared-mime-info
    hicolor-icon-theme adwaita-icon-theme
)
PACKAGE=(
    # dpkg-shlibdeps; file, which CPack runs on every staged file
    dpkg-dev file
)
TEST=(
    # compilers and tools of the test builds
    clang-14 libclang-rt-14-dev clang-format-14 libbenchmark-dev qt6-tools-dev
    qt6-tools-dev-tools libxcb-xtest0-dev libxcb-damage0-dev
    # the X sessions, window managers, trays and helpers the tests start
    xvfb xauth openbox tint2 trayer xdotool x11-utils x11-apps x11-xkb-utils xkb-data imagemagick
    liblnk-utils desktop-file-utils dbus
    # the Wayland session: a compositor with XWayland, the desktop portal's front end
    weston xwayland xdg-desktop-portal
    # the compositing manager of the composited X tests
    picom
    # sound
    pulseaudio pulseaudio-utils sox
    # the package's checks
    lintian man-db
)

list=0
if [ "${1:-}" = "--list" ]; then
    list=1
    shift
fi
set_name=${1:-test}
case "$set_name" in
run) PACKAGES=("${RUN[@]}") ;;
package) PACKAGES=("${RUN[@]}" "${PACKAGE[@]}") ;;
test) PACKAGES=("${RUN[@]}" "${PACKAGE[@]}" "${TEST[@]}") ;;
*)
    echo "install-deps.sh: unknown set '$set_name' (run, package or test)" >&2
    exit 2
    ;;
esac

if [ "$list" -eq 1 ]; then
    printf '%s\n' "${PACKAGES[@]}"
    exit 0
fi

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

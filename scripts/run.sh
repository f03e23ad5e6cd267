#!/usr/bin/env bash
# Installs what building and running Kurolo need, builds it, installs it into a folder of the
# build tree and starts it from there. Installed, the program keeps the user's settings and
# items in ~/.config/kurolo, as the package does: a clean build or `rm -rf build` loses nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKUROLO_TESTS=OFF
cmake --build build/release
prefix=$PWD/build/release/installed
cmake --install build/release --prefix "$prefix" >/dev/null

# An earlier run.sh started the program in build/release/bin, which kept the files beside it.
# They go along to the settings folder the first time it is used, as a read-only program
# folder's do; the old copies stay where they are.
config=${XDG_CONFIG_HOME:-}
[[ "$config" == /* ]] || config=$HOME/.config
settings=$config/kurolo
old=build/release/bin
if [ ! -e "$settings/krl.ini" ] && [ ! -e "$settings/items.xml" ] &&
    { [ -f "$old/krl.ini" ] || [ -f "$old/items.xml" ]; }; then
    mkdir -p "$settings"
    for name in krl.ini items.xml cur.bmp msg.bmp; do
        if [ -f "$old/$name" ]; then
            cp -n "$old/$name" "$settings/$name"
            echo "run.sh: copied $old/$name to $settings/"
        fi
    done
fi

if [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: built and installed $prefix/bin/kurolo, but there is no X display to start it on (DISPLAY is not set)." >&2
    exit 1
fi
exec "$prefix/bin/kurolo"

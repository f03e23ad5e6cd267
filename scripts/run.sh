#!/usr/bin/env bash
# Installs what Kurolo needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKUROLO_TESTS=OFF
cmake --build build/release --target Kurolo
if [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: built build/release/bin/Kurolo, but there is no X display to start it on (DISPLAY is not set)." >&2
    exit 1
fi
exec build/release/bin/Kurolo

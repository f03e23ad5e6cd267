#!/usr/bin/env bash
# Installs what Kurolo needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKUROLO_TESTS=OFF
cmake --build build/release --target Kurolo
exec build/release/bin/Kurolo

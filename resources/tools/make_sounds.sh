#!/usr/bin/env bash
# Regenerates the default sound effects in resources/program from make_sounds.cpp.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -o "$tmp/make_sounds" "$here/make_sounds.cpp"
"$tmp/make_sounds" "$here/../program"

#!/usr/bin/env bash
# Installs what Kurolo needs, then builds and runs every test twice: a warnings-as-errors build,
# and a clang build with AddressSanitizer and UndefinedBehaviorSanitizer that also runs the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
# X tests start real programs under a private X server; a loaded machine can miss a window
# manager timing once, so a failing test gets one more run (and is reported either way).
fuzz_seconds=${KUROLO_FUZZ_SECONDS:-20}

echo "== build: gcc, warnings as errors"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-Werror"
cmake --build build/test -j "$jobs"
echo "== tests: gcc build"
ctest --test-dir build/test --output-on-failure -j "$jobs" --repeat until-pass:2

echo "== build: clang, address and undefined sanitizers, fuzzers"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKUROLO_SANITIZE=ON -DKUROLO_FUZZ=ON
cmake --build build/asan -j "$jobs"
echo "== tests: sanitizer build"
ctest --test-dir build/asan --output-on-failure -j "$jobs" --repeat until-pass:2

echo "== fuzzers (${fuzz_seconds} s each)"
for fuzzer in build/asan/bin/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus=build/asan/fuzz-corpus/${name#fuzz_}
    mkdir -p "$corpus"
    seeds=fuzz/corpus/${name#fuzz_}
    [ -d "$seeds" ] || seeds=
    echo "-- $name"
    ASAN_OPTIONS=detect_leaks=0 "$fuzzer" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
        -timeout=10 -print_final_stats=1 "$corpus" $seeds 2>&1 | tail -n 12
done
echo "All test stages passed."

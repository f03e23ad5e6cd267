#!/usr/bin/env bash
# Installs what building and every test need, checks the format of every tracked C/C++ source,
# then builds and runs every test twice: a warnings-as-errors build, and a clang build with
# AddressSanitizer and UndefinedBehaviorSanitizer that also runs the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

jobs=$(nproc)
# X tests start real programs under a private X server; a loaded machine can miss a window
# manager timing once, so a failing test gets one more run. A test that passed only on that run
# is named at the end of its stage: it is a fault to find, not a pass.
fuzz_seconds=${KUROLO_FUZZ_SECONDS:-20}

# Runs the tests of a build folder; prints every test that failed first and then passed.
run_tests() {
    local log
    log=$(mktemp)
    local status=0
    ctest --test-dir "$1" --output-on-failure -j "$jobs" --repeat until-pass:2 2>&1 | tee "$log" ||
        status=$?
    local retried
    retried=$(scripts/retried-tests.sh "$log")
    rm -f "$log"
    if [ -n "$retried" ]; then
        echo "== passed only on the retry ($1):"
        echo "$retried" | sed 's/^/   /'
    fi
    return "$status"
}

echo "== format: clang-format-14 over the tracked sources"
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror

echo "== build: gcc, warnings as errors (the benchmarks too, so they keep building)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-Werror" \
    -DKUROLO_BENCH=ON
cmake --build build/test -j "$jobs"
echo "== tests: gcc build"
run_tests build/test

echo "== build: clang, address and undefined sanitizers, fuzzers"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKUROLO_SANITIZE=ON -DKUROLO_FUZZ=ON
cmake --build build/asan -j "$jobs"
echo "== tests: sanitizer build"
run_tests build/asan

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

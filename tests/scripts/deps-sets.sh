#!/usr/bin/env bash
# The run command installs a part of what the test command installs: every package of the set
# that scripts/run.sh asks install-deps.sh for is in the set that scripts/test.sh asks for. And
# each set brings what its build finds by name.
set -euo pipefail
root=${1:?usage: deps-sets.sh SOURCE_DIR}
deps=$root/scripts/install-deps.sh
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The one set a script installs.
set_of() {
    local calls
    calls=$(grep -E '^[[:space:]]*scripts/install-deps\.sh' "$root/scripts/$1" || true)
    [ "$(printf '%s\n' "$calls" | grep -c .)" -eq 1 ] ||
        fail "scripts/$1 should call scripts/install-deps.sh once with a set name, not: $calls"
    read -r _ name rest <<<"$calls"
    [ -n "${name:-}" ] && [ -z "${rest:-}" ] || fail "scripts/$1: no single set name in: $calls"
    echo "$name"
}

run_set=$(set_of run.sh)
test_set=$(set_of test.sh)
run_list=$("$deps" --list "$run_set") || fail "install-deps.sh --list $run_set failed"
test_list=$("$deps" --list "$test_set") || fail "install-deps.sh --list $test_set failed"
[ -n "$run_list" ] || fail "the $run_set set is empty"
for list in "$run_list" "$test_list"; do
    dup=$(printf '%s\n' "$list" | sort | uniq -d)
    [ -z "$dup" ] || fail "named twice: $dup"
done
extra=$(comm -23 <(printf '%s\n' "$run_list" | sort) <(printf '%s\n' "$test_list" | sort))
[ -z "$extra" ] || fail "run.sh installs what test.sh does not: $extra"
[ "$(printf '%s\n' "$run_list" | wc -l)" -lt "$(printf '%s\n' "$test_list" | wc -l)" ] ||
    fail "the $run_set set is not smaller than the $test_set set"
if "$deps" --list no-such-set >/dev/null 2>&1; then
    fail "an unknown set name is accepted"
fi
# What the build asks for by name: each pkg-config module and CMake package that the program's
# CMake files find comes with a package of the run set; those that only the tests and benchmarks
# find, with one of the test set. Read from this machine's package database, where the test set
# is installed.
owner() {
    local file
    for file in "$@"; do
        [ -e "$file" ] || continue
        dpkg-query -S "$file" 2>/dev/null | head -n 1 | sed 's/[:,].*//'
        return
    done
}
checked=0
while IFS= read -r cmakelists; do
    case "${cmakelists#"$root"/}" in
    tests/* | bench/* | fuzz/*) list=$test_list in_set=$test_set ;;
    *) list=$run_list in_set=$run_set ;;
    esac
    wanted=()
    while read -r module; do
        wanted+=("pkg-config $module|$(pkg-config --variable=pcfiledir "$module" 2>/dev/null)/$module.pc")
    done < <(sed -n 's/.*pkg_check_modules([^)]*IMPORTED_TARGET\([^)]*\)).*/\1/p' "$cmakelists" | tr ' ' '\n' | grep .)
    while read -r component; do
        wanted+=("Qt6 $component|$(echo /usr/lib/*/cmake/Qt6"$component"/Qt6"$component"Config.cmake)")
    done < <(sed -n 's/.*find_package(Qt6[^)]*COMPONENTS\([^)]*\)).*/\1/p' "$cmakelists" | tr ' ' '\n' | grep .)
    if grep -q 'find_package(benchmark' "$cmakelists"; then
        wanted+=("benchmark|$(echo /usr/lib/*/cmake/benchmark/benchmarkConfig.cmake)")
    fi
    for item in "${wanted[@]}"; do
        name=${item%%|*}
        package=$(owner "${item#*|}")
        [ -n "$package" ] || fail "${cmakelists#"$root"/} finds $name, which no installed package provides"
        printf '%s\n' "$list" | grep -qx "$package" ||
            fail "${cmakelists#"$root"/} finds $name from $package, which the $in_set set does not install"
        checked=$((checked + 1))
    done
done < <(find "$root" -name CMakeLists.txt -not -path "$root/build/*" | sort)
[ "$checked" -gt 0 ] || fail "found nothing that the build asks for"

echo "deps-sets: $checked build requirements come with their sets; the run set ($run_set) is part of the test set ($test_set)"

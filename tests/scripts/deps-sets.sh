#!/usr/bin/env bash
# The run command installs a part of what the test command installs: every package of the set
# that scripts/run.sh asks install-deps.sh for is in the set that scripts/test.sh asks for.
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
echo "deps-sets: the run set ($run_set) is part of the test set ($test_set)"

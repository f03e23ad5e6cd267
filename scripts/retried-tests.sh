#!/usr/bin/env bash
# Names every test of a `ctest --repeat until-pass:N` log that failed and then passed, one a line.
set -euo pipefail
awk '
    match($0, /Test +#[0-9]+: [^ ]+/) {
        name = substr($0, RSTART, RLENGTH)
        sub(/^Test +#[0-9]+: /, "", name)
        if ($0 ~ / Passed +[0-9.]+ sec/) {
            if (failed[name] && !named[name]) {
                print name
                named[name] = 1
            }
        } else if ($0 ~ /\*\*\*/) {
            failed[name] = 1
        }
    }
' "$1"

#!/usr/bin/env bash
# Drives korvane-inspect the way scripts do; each check prints what failed.
set -u
inspect=$1
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
"$inspect" --help >/dev/null; check "help exits 0" 0 $?
"$inspect" nonsense 2>/dev/null; check "unknown command exits 1" 1 $?
exit $((failures > 0))

# Shared by the hostile-card tests (sourced, not run): the end-to-end setup
# with a hostile card of make_hostile_card.py, a sentinel folder outside the
# card, a fingerprint of everything the programs must leave alone, and a way
# to run a program that turns a hang, a signal or a sanitizer report into a
# failure.
#
#   source lib.sh
#   hostile_init BUILD_DIR    # e2e_init, then the card; sets outside scratch
#   guarded WHAT CMD...       # runs CMD under timeout; output in $scratch/out,
#                             #   errors in $scratch/err; returns CMD's exit code
#   reported FILE             # FILE holds a sanitizer's report
#   hostile_finish            # fingerprint checked, then e2e_finish
# Cannot run without tmux or python3 (need_tool of the end-to-end setup).

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
need_tool python3 python3

# A sanitizer report ends the program with a signal, which `guarded` sees.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=abort_on_error=1:print_stacktrace=1

# A hang takes this long to be called one; every step is quick.
hostile_timeout=30

hostile_init() {
  e2e_init "$1"
  outside=$work/outside scratch=$work/scratch
  mkdir -p "$outside" "$scratch"
  python3 "$(dirname "${BASH_SOURCE[0]}")/make_hostile_card.py" "$card" "$outside" ||
    { echo "FAIL making the hostile card"; exit 1; }
  fingerprint >"$scratch/before"
}

# Everything of the test's folder but what the programs may change: the
# card, their settings, runtime and temporary folders, and the test's own
# scratch. The sentinel folder, the installed programs and the home folder
# are all in it; the tmux socket of the test is not. A test may allow more
# paths (relative to the test's folder) in `also_allowed`.
also_allowed=()
fingerprint() {
  local allowed=(-path ./card -o -path ./config -o -path ./runtime -o -path ./tmp -o -path ./scratch -o -path ./tmux.sock)
  local path
  for path in "${also_allowed[@]}"; do allowed+=(-o -path "./$path"); done
  (cd "$work" &&
    find . \( "${allowed[@]}" \) -prune -o -printf '%p %y %m %s %l\n' | LC_ALL=C sort &&
    find . \( "${allowed[@]}" \) -prune -o -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}

guarded() {
  local what=$1
  shift
  timeout "$hostile_timeout" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null
  local rc=$?
  if [ "$rc" -eq 124 ]; then
    fail_plain "$what: still running after $hostile_timeout s"
  elif [ "$rc" -gt 128 ]; then
    fail_plain "$what: ended by signal $((rc - 128))"
  fi
  if reported "$scratch/err"; then
    fail_plain "$what: sanitizer report"
  fi
  return "$rc"
}

# reported FILE: true when FILE holds a sanitizer's report.
reported() { grep -qE 'Sanitizer|runtime error:' "$1"; }

fail_plain() {
  printf 'FAIL %s\n' "$1"
  head -c 2000 "$scratch/err" 2>/dev/null
  failures=$((failures + 1))
}

hostile_finish() {
  fingerprint >"$scratch/after"
  if ! diff "$scratch/before" "$scratch/after" >"$scratch/changed"; then
    echo "FAIL something outside the card and the allowed folders changed"
    head -40 "$scratch/changed"
    failures=$((failures + 1))
  fi
  e2e_finish
}

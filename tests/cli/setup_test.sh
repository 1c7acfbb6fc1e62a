#!/usr/bin/env bash
# The set-up step of scripts/demo and scripts/test, with dpkg-query, apt-get
# and sudo replaced by recorders: nothing is installed and nothing is
# fetched when every package is there; what is missing is installed with
# apt-get update first, as root or through a working sudo; otherwise the
# one command to run is printed and nothing is built.
#   setup_test.sh SOURCE_DIR
set -u
setup=$1/scripts/setup
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# A machine on which the packages named in $work/missing are not installed.
bin=$work/bin
mkdir -p "$bin"
cat >"$bin/dpkg-query" <<'SH'
#!/bin/sh
for package; do :; done
grep -qx -- "$package" "$KORVANE_TEST_WORK/missing" && exit 1
echo "install ok installed"
SH
printf '#!/bin/sh\necho "apt-get $*" >>"$KORVANE_TEST_WORK/calls"\n' >"$bin/apt-get"
# The locales are there unless the case says that they are not.
printf '#!/bin/sh\necho C.utf8\n[ -n "${KORVANE_TEST_NO_LOCALE:-}" ] || echo fr_FR.utf8\n' >"$bin/locale"
printf '#!/bin/sh\necho "localedef $*" >>"$KORVANE_TEST_WORK/calls"\n' >"$bin/localedef"
printf '#!/bin/sh\n[ "$1" = -n ] && [ "$2" = true ] && exit "${KORVANE_TEST_SUDO:-1}"\necho "sudo $*" >>"$KORVANE_TEST_WORK/calls"\n"$@"\n' >"$bin/sudo"
# id reports the user the case asks for.
printf '#!/bin/sh\necho "${KORVANE_TEST_UID:-0}"\n' >"$bin/id"
chmod +x "$bin"/*
export KORVANE_TEST_WORK=$work PATH=$bin:$PATH

# run_setup STEP UID SUDO_WORKS MISSING...: the step's exit code, its output
# in $work/out and the commands it ran in $work/calls.
run_setup() {
  local step=$1
  export KORVANE_TEST_UID=$2 KORVANE_TEST_SUDO=$3
  shift 3
  printf '%s\n' "$@" >"$work/missing"
  : >"$work/calls"
  "$setup" "$step" >"$work/out" 2>&1
}

run_setup ci 0 1 || fail "everything there: setup succeeds"
[ -s "$work/calls" ] && fail "everything there: nothing is installed or fetched ($(cat "$work/calls"))"

run_setup test 0 1 tmux strace || fail "root: setup installs"
[ "$(cat "$work/calls")" = "apt-get update
apt-get install -y --no-install-recommends tmux strace" ] || fail "root: apt-get update, then the missing packages ($(cat "$work/calls"))"
grep -q "installing tmux strace" "$work/out" || fail "root: one line says what is installed"

run_setup programs 1000 0 libsystemd-dev || fail "a working sudo: setup installs"
grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get update" "$work/calls" &&
  grep -q "apt-get install -y --no-install-recommends libsystemd-dev" "$work/calls" ||
  fail "a working sudo: apt-get through sudo ($(cat "$work/calls"))"

run_setup programs 1000 1 libgtest-dev || fail "only a test package missing: the programs need nothing more"
run_setup programs 1000 1 cmake libncurses-dev
status=$?
[ "$status" = 0 ] && fail "no root and no sudo: setup stops"
[ -s "$work/calls" ] && fail "no root and no sudo: nothing is run"
grep -qF "  sudo sh -c 'apt-get update && apt-get install -y --no-install-recommends cmake libncurses-dev'" "$work/out" ||
  fail "no root and no sudo: the one command to run is printed ($(cat "$work/out"))"

export KORVANE_TEST_NO_LOCALE=1
run_setup ci 0 1 || fail "no decimal-comma locale: setup makes it"
[ "$(cat "$work/calls")" = "localedef -i fr_FR -f UTF-8 fr_FR.UTF-8" ] ||
  fail "no decimal-comma locale: localedef makes fr_FR.UTF-8 ($(cat "$work/calls"))"
run_setup test 0 1 || fail "no decimal-comma locale: the test step needs none"
[ -s "$work/calls" ] && fail "no decimal-comma locale: the test step makes none ($(cat "$work/calls"))"
unset KORVANE_TEST_NO_LOCALE

"$setup" nonsense >/dev/null 2>&1 && fail "an unknown step is refused"
exit $((failures > 0))

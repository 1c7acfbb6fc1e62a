# Shared by the end-to-end tests (sourced, not run): the programs installed
# under a DESTDIR of the test's own, a card, settings, runtime and temp
# folders of its own, a tmux server of its own (so the program gets exactly
# this environment and nothing of the user's sessions), and the means to
# drive the program and read its screen.
#
#   source lib.sh
#   e2e_init BUILD_DIR        # installs; sets work card config runtime tmp home
#                             #   korvane inspect autorun datadir (installed), demo_card (built)
#   set_language en|fr        # the first start already answered
#   start [COLS ROWS]         # korvane in the test's tmux session
#   keys KEY...; wait_for TEXT [SECONDS]; wait_gone; screen; back
#   fail WHAT; check WHAT EXPECTED ACTUAL; e2e_finish
# Exit 77 (skipped) when tmux is missing.

command -v tmux >/dev/null || { echo "tmux not installed: skipped"; exit 77; }

e2e_session=korvane-e2e-$$
tmux() { command tmux -L "$e2e_session" "$@"; }
failures=0

e2e_init() {
  local build=$1 prefix=/opt/korvane
  work=$(mktemp -d)
  trap 'tmux kill-server 2>/dev/null; rm -rf "$work"' EXIT
  card=$work/card config=$work/config runtime=$work/runtime tmp=$work/tmp home=$work/home
  mkdir -p "$card" "$config" "$runtime" "$tmp" "$home"
  chmod 700 "$runtime" "$tmp"
  if ! DESTDIR=$work/root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL installing the programs"
    exit 1
  fi
  korvane=$work/root$prefix/bin/korvane
  inspect=$work/root$prefix/bin/korvane-inspect
  demo_card=$build/app/korvane-demo-card  # a developer tool, not installed
  datadir=$work/root$prefix/share/korvane
  autorun=$datadir/2577/autorun
  # What the programs see, also for korvane-inspect run by the test itself.
  export KORVANE_CARDS=$card XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$runtime TMPDIR=$tmp HOME=$home
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
}

# set_language en|fr: settings as after a first start in that language.
set_language() {
  local value=00000000
  [ "$1" = en ] && value=000001f4
  mkdir -p "$config/korvane"
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\n"Lang"=dword:%s\n' "$value" \
    >"$config/korvane/registry.reg"
}

# start [COLS ROWS]: the installed korvane in the test's session, with the
# test's environment passed explicitly (a tmux server keeps its own).
start() {
  local cols=${1:-40} rows=${2:-20}
  tmux -f /dev/null new-session -d -s main -x "$cols" -y "$rows" \
    env KORVANE_CARDS="$KORVANE_CARDS" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    TMPDIR="$TMPDIR" HOME="$HOME" LANG="$LANG" LC_ALL="$LC_ALL" PATH="$PATH" \
    ${DBUS_SESSION_BUS_ADDRESS:+DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"} "$korvane"
}

screen() { tmux capture-pane -p -t main 2>/dev/null; }
# screen_styled: the screen with its colour and attribute sequences.
screen_styled() { tmux capture-pane -p -e -t main 2>/dev/null; }
keys() { tmux send-keys -t main "$@"; }
# Escape alone is the Back key once the terminal's escape delay has passed.
back() { keys Escape; sleep 0.3; }

# wait_for TEXT [SECONDS]: until the screen shows TEXT (default 5 s).
wait_for() {
  local tenths=$((${2:-5} * 10))
  for ((i = 0; i < tenths; ++i)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
# wait_until_gone TEXT: until the screen no longer shows TEXT (5 s).
wait_until_gone() {
  for ((i = 0; i < 50; ++i)); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  return 1
}
# wait_gone: until the program has ended (5 s).
wait_gone() {
  for ((i = 0; i < 50; ++i)); do tmux has-session -t main 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

fail() {
  printf 'FAIL %s\n--- screen\n%s\n' "$1" "$(screen)"
  failures=$((failures + 1))
}
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
e2e_finish() { exit $((failures > 0)); }

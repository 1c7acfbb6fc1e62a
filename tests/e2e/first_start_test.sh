#!/usr/bin/env bash
# A new user's first start in a real terminal (tmux): with an empty settings
# folder Korvane asks only the language, writes it, says to start again and
# ends; the next start speaks the language chosen.
#   first_start_test.sh KORVANE
set -u
korvane=$1
command -v tmux >/dev/null || { echo "tmux not installed: skipped"; exit 77; }

work=$(mktemp -d)
session=korvane-first-$$
tmux() { command tmux -L "$session" "$@"; }
trap 'tmux kill-server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/card" "$work/config" "$work/runtime" "$work/tmp" "$work/home"
chmod 700 "$work/runtime" "$work/tmp"

failures=0
fail() { printf 'FAIL %s\n--- screen\n%s\n' "$1" "$(tmux capture-pane -p -t "$session" 2>/dev/null)"; failures=$((failures + 1)); }
wait_for() {
  for _ in $(seq 50); do
    tmux capture-pane -p -t "$session" 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
wait_gone() {
  for _ in $(seq 50); do tmux has-session -t "$session" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}
start() {
  tmux -f /dev/null new-session -d -s "$session" -x 40 -y 20 \
    env KORVANE_CARDS="$work/card" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    TMPDIR="$work/tmp" HOME="$work/home" LANG=C.UTF-8 LC_ALL=C.UTF-8 "$korvane"
}
keys() { tmux send-keys -t "$session" "$@"; }

start
wait_for "Select your language :" || fail "the first start asks the language"
tmux capture-pane -p -t "$session" | grep -qF "Random order" && fail "only the language is shown"
keys Right  # French
sleep 0.2
keys F1     # Close
wait_for "Vous devez relancer Korvane" || fail "the restart message is in the chosen language"
keys Enter
wait_gone || fail "the program ends after the language is chosen"
grep -q '"Lang"=dword:00000000' "$work/config/korvane/registry.reg" || fail "Lang is written as French"

start
wait_for "Korvane Explorer" || fail "the next start shows the main window"
keys F2
wait_for "Quitter  [5]" || fail "the next start speaks French"
keys Escape
sleep 0.3
keys 5
wait_gone || fail "key 5 quits"

exit $((failures > 0))

#!/usr/bin/env bash
# The real korvane in a real terminal (tmux): start on a card, see the tree,
# tick and see the totals, open both soft-key menus, hand over from a second
# launch, quit with 5 and find the lock free again.
#   first_screen_test.sh KORVANE KORVANE_INSPECT
set -u
korvane=$1
inspect=$2
command -v tmux >/dev/null || { echo "tmux not installed: skipped"; exit 77; }

work=$(mktemp -d)
session=korvane-e2e-$$
# A tmux server of the test's own, so the program gets exactly this
# environment and nothing of the user's sessions.
tmux() { command tmux -L "$session" "$@"; }
trap 'tmux kill-server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/card" "$work/config/korvane" "$work/runtime" "$work/tmp"
chmod 700 "$work/runtime" "$work/tmp"
export KORVANE_CARDS=$work/card XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp
export HOME=$work/home LANG=C.UTF-8 LC_ALL=C.UTF-8
# The language is chosen already, so no first-start question.
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\n"Lang"=dword:000001f4\n' \
  >"$work/config/korvane/registry.reg"
echo "{\"name\":\"Blue\",\"marked\":false,\"folder\":null,\"entries\":[
  {\"title\":\"Intro\",\"author\":\"Ann\",\"href\":\"$work/card/a.mp3\",\"duration\":205},
  {\"title\":\"Outro\",\"author\":\"Ann\",\"href\":\"$work/card/b.mp3\",\"duration\":60}]}" |
  "$inspect" write-playlist "$work/card/blue.asx"

failures=0
fail() { printf 'FAIL %s\n--- screen\n%s\n' "$1" "$(tmux capture-pane -p -t "$session")"; failures=$((failures + 1)); }
# wait_for TEXT: until the screen shows TEXT (up to 5 s).
wait_for() {
  for _ in $(seq 50); do
    tmux capture-pane -p -t "$session" | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
keys() { tmux send-keys -t "$session" "$@"; }

tmux -f /dev/null new-session -d -s "$session" -x 40 -y 20 \
  env KORVANE_CARDS="$KORVANE_CARDS" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
  TMPDIR="$TMPDIR" HOME="$HOME" LANG="$LANG" LC_ALL="$LC_ALL" "$korvane"
wait_for "Korvane Explorer" || fail "title shown"
wait_for "Blue" || fail "album shown"
wait_for "Action" || fail "soft keys shown"

keys 2
wait_for "04'25\"" || fail "ticking the album adds its titles"
keys '*'
wait_for "00'00\"" || fail "unticking with the star key"

# Escape alone is the Back key once the terminal's escape delay has passed.
back() { keys Escape; sleep 0.3; }
keys F1
wait_for "Play selection" || fail "left menu opens"
back
keys F2
wait_for "Quit [5]" || fail "right menu opens"
back
tmux capture-pane -p -t "$session" | grep -qF "Quit [5]" && fail "Back closes the menu"

# A second launch hands over and ends with 1.
"$korvane" </dev/null >/dev/null 2>&1
rc=$?
[ "$rc" = 1 ] || fail "second launch exits 1 (got $rc)"
wait_for "Blue" || fail "still running after the hand-over"

keys 5
for _ in $(seq 50); do tmux has-session -t "$session" 2>/dev/null || break; sleep 0.1; done
tmux has-session -t "$session" 2>/dev/null && fail "key 5 quits"
flock -n "$work/runtime/korvane.lock" true || fail "the lock is free after quitting"

exit $((failures > 0))

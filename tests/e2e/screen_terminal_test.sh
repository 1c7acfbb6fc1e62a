#!/usr/bin/env bash
# What terminals do besides keys: a terminal that cannot place its cursor
# (TERM=dumb) is refused as an unknown one is; Ctrl+L draws a garbled
# screen afresh; mouse reports that an earlier program left switched on
# are no keys (a click at column 21 is the byte '5'); a cursor that cannot
# be hidden (VT100) waits in the bottom right corner; a resize while
# Korvane is suspended (Ctrl+Z, resize, fg) is drawn when it comes back.
#   screen_terminal_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
set_language en
album_card en

resize() { tmux resize-window -t main -x "$1" -y "$2"; }
# the soft keys on the last of 24 rows, "Menu" at the right of 60 columns
drawn_at_60x24() {
  local soft
  soft=$(screen | sed -n '24p' | sed 's/ *$//')
  [[ $soft =~ ^\ Action\ +Menu$ ]] && ((${#soft} > 50))
}
# run_then_wait TERM: korvane under TERM, then its exit status, shown until the test ends
run_then_wait() {
  start_command 70 10 sh -c 'TERM=$1 "$0"; echo "exit status $?"; sleep 60' "$korvane" "$1"
}
for term in dumb no-such-terminal; do
  run_then_wait "$term"
  wait_for "exit status" || fail "$term: korvane ends"
  check "$term: refused with the reason" "korvane: cannot use this terminal (TERM=$term)|exit status 0" \
    "$(screen | sed '/^$/d' | paste -sd '|')"
  tmux kill-server
done

# Ctrl+L: text written over the screen by another program goes.
start
wait_for "◉ Morning Songs" || fail "the albums are shown"
settle
before=$(screen)
printf '\033[5;3HGARBLED' >"$(tmux display -p -t main '#{pane_tty}')"
wait_for GARBLED || fail "the screen is garbled"
keys C-l
wait_until_gone GARBLED || fail "Ctrl+L draws the screen afresh"
check "Ctrl+L draws the same screen" "$before" "$(screen)"

# Mouse reports, X10 (Esc [ M and three bytes) and SGR: clicks at column 21
# ('5' quits) and 18 ('2' ticks) change nothing, and the keys after them
# still count. Under TERM=screen curses knows the X10 form, under xterm not.
mouse_reports() {
  keys -H 1b 5b 4d 20 35 25 1b 5b 4d 23 35 25 1b 5b 4d 20 32 25
  keys -H 1b 5b 3c 30 3b 32 31 3b 35 4d 1b 5b 3c 30 3b 32 31 3b 35 6d
}
mouse_reports
settle
ended && fail "screen: a mouse click quits"
check "screen: mouse reports change nothing" "$before" "$(screen)"
keys 2
wait_status 3 "05'23\"" || fail "screen: the key after the reports ticks"
keys 2
wait_status 0 "00'00\""
tmux kill-server
start_command 40 20 env TERM=xterm-256color "$korvane"
wait_for "◉ Morning Songs" || fail "xterm: the albums are shown"
settle
before=$(screen)
mouse_reports
settle
ended && fail "xterm: a mouse click quits"
check "xterm: mouse reports change nothing" "$before" "$(screen)"
keys 5
wait_gone || fail "xterm: the key after the reports quits"

# VT100 cannot hide its cursor: it waits in the corner, also while a menu
# drawn last is open.
tmux kill-server 2>/dev/null
start_command 40 20 env TERM=vt100 "$korvane"
wait_for "◉ Morning Songs" || fail "vt100: the albums are shown"
keys F1
wait_for "Album / Selection..." || fail "vt100: the menu opens"
settle
check "vt100: the cursor in the bottom right corner" "39,19" "$(tmux display -p -t main '#{cursor_x},#{cursor_y}')"
back
keys 5
wait_gone

# Suspended from a shell, resized, brought back: the new size is drawn
# without waiting for a key.
tmux kill-server 2>/dev/null
start_command 40 20 bash --norc --noprofile -i
keys -l "PS1='ready> '"
keys Enter
wait_for "ready> " || fail "the shell starts"
keys -l "$(printf '%q' "$korvane")"
keys Enter
wait_for "◉ Morning Songs" || fail "started from the shell"
keys C-z
wait_for "Stopped" || fail "Ctrl+Z suspends"
resize 60 24
keys -l fg
keys Enter
within 5 drawn_at_60x24 || fail "back from the suspension at the new size"
wait_for "◉ Morning Songs" || fail "the tree after the suspension"
keys 5
wait_for "ready> " || fail "key 5 quits after the suspension"
e2e_finish

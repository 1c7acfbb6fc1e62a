#!/usr/bin/env bash
# The numeric keypad, which Korvane switches to application mode, under the
# terminal types users run (their entries give its keys different names:
# VT100's calls keypad 2 the centre and 7 F9): in the tree keypad 2 and *
# tick and untick, 7 switches the shuffled saving and 0 memorizes (no
# player, no quitting), Enter opens and closes an album; in an edit box
# every keypad key types its character; keypad 5 quits.
#   screen_keypad_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
set_language en
album_card en
# the rows of the tree: below the title bar, above the status line and soft keys
tree_rows() { screen | sed '1d' | head -n -2; }

for term in xterm-256color vt100 screen; do
  rm -f "$card/MySelection.asx"
  start_command 60 20 env TERM="$term" "$korvane"
  wait_for "◉ Morning Songs" || fail "$term: the albums are shown"
  press_until "◉ Classique" Down
  keys KPEnter
  wait_for "Prélude en ré (02'30\")" || fail "$term: keypad Enter opens the album"
  keys KPEnter
  wait_until_gone "Prélude en ré" || fail "$term: keypad Enter closes it"

  keys KP2
  wait_status 3 "05'23\"" || fail "$term: keypad 2 ticks the album"
  keys KP*
  wait_status 0 "00'00\"" || fail "$term: keypad * unticks it"
  keys KP2
  wait_status 3 "05'23\""

  # Keypad 7 switches the shuffled saving: it plays nothing and asks nothing.
  settle
  before=$(tree_rows)
  keys KP7
  settle
  check "$term: keypad 7 leaves the tree as it was" "$before" "$(tree_rows)"
  keys KP0
  wait_status 0 "00'00\"" || fail "$term: keypad 0 memorizes the ticked titles"
  check "$term: the titles memorized" "$(album_entries Classique 1 2 3 | sort)" \
    "$(playlist_entries "$card/MySelection.asx" 2>/dev/null | sort)"

  # Every keypad key types its character into the album name box; Cancel
  # leaves the album as it was.
  press_until "◉ Classique" Down
  menu F1 "Album / Selection..." "Rename..."
  wait_for "Album Rename" || fail "$term: the rename dialog opens"
  clear_field 9
  keys KP1 KP2 KP3 KP4 KP5 KP6 KP7 KP8 KP9 KP0 KP* KP/ KP- KP+ KP.
  wait_for "1234567890*/-+." || fail "$term: the keypad types its characters"
  keys F2
  wait_until_gone "Album Rename" || fail "$term: Cancel closes the dialog"
  [ -e "$card/Classique.asx" ] || fail "$term: the album keeps its name"

  keys KP5
  wait_gone || fail "$term: keypad 5 quits"
  tmux kill-server 2>/dev/null
done
e2e_finish

#!/usr/bin/env bash
# Greyed menu entries on terminals with and without dim text: with nothing
# ticked, "Play selection" and "Memorize selection" are greyed. Where the
# terminal type has no dim (vt100, vt220, xterm-mono) they are bracketed, so
# that greying still shows; elsewhere they are dim, as they were.
#   screen_greyed_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
set_language en
printf '{"name":"Blue","marked":false,"folder":null,"entries":[{"title":"Intro","author":"Ann","href":"%s","duration":205}]}' \
  "$card/a.mp3" | "$inspect" write-playlist "$card/blue.asx"

# The styled text of the screen line that holds TEXT.
styled_line() { screen_styled | grep -F -- "$1"; }

for term in vt100 vt220 xterm-mono xterm-256color screen; do
  start_command 40 20 env TERM="$term" "$korvane"
  wait_for "Blue" || fail "$term: the album is shown"
  keys F1
  wait_for "Random Selection" || fail "$term: the left menu opens"
  case $term in
    vt100 | vt220 | xterm-mono)
      shows "│[Play selection [#]]" || fail "$term: Play selection is bracketed"
      shows "│[Memorize selection [0]]" || fail "$term: Memorize selection is bracketed"
      shows "│Random Selection...[9]" || fail "$term: an entry that can be chosen is not"
      ;;
    *)
      shows "│Play selection [#]" || fail "$term: Play selection without brackets"
      # Dim is SGR 2, alone or among other attributes.
      styled_line "Memorize selection" | grep -qE $'\e\\[([0-9]+;)*2(;[0-9]+)*m' ||
        fail "$term: Memorize selection is dim"
      ;;
  esac
  back
  keys 5
  wait_gone || fail "$term: key 5 quits"
done
e2e_finish

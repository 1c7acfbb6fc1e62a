#!/usr/bin/env bash
# A second launch while a dialog is open, in French and in English: the
# second korvane ends with 1; the running one closes the dialog as
# cancelled (the options dialog saves nothing), comes back to its main
# window, which takes the keys again, and shows the card as it now is.
#   screen_handover_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

album() {  # album FILE NAME TITLE
  printf '{"name":"%s","marked":false,"folder":null,"entries":[{"title":"%s","author":"Ann","href":"%s","duration":61}]}' \
    "$2" "$3" "$card/$3.mp3" | "$inspect" write-playlist "$card/$1"
}
# second_launch WHAT: a second korvane, which must end with 1.
second_launch() {
  "$korvane" </dev/null >/dev/null 2>&1
  check "$language: the second launch $1 exits 1" 1 $?
}
# menu_entry N TEXT: the Menu pop-up's entry N (from 0), up to TEXT shown.
menu_entry() {
  keys F2
  wait_for "Media Player" || fail "$language: the Menu pop-up opens"
  for ((n = 0; n < $1; ++n)); do keys Down; done
  keys Enter
  wait_for "$2" || fail "$language: menu entry $1 opens $2"
}

for language in fr en; do
  if [ "$language" = fr ]; then
    stop_others="Arrêter les applications" version="Version 1.0 Fr"
  else
    stop_others="Stop non system applications" version="Version 1.0 En"
  fi
  rm -rf "${card:?}"/*
  set_language "$language"
  album blue.asx Blue Intro

  start
  wait_for "Blue" || fail "$language: the album is shown"
  cp "$config/korvane/registry.reg" "$work/settings-before"  # as the start left them
  # The options dialog with a box ticked but not saved.
  menu_entry 2 "$stop_others"
  keys Down Down Enter
  wait_for "[x] $stop_others" || fail "$language: the box is ticked"
  album red.asx Red Solo
  second_launch "during the options dialog"
  wait_until_gone "$stop_others" || fail "$language: the options dialog closes"
  wait_for "Red" || fail "$language: the album added meanwhile appears"
  cmp -s "$work/settings-before" "$config/korvane/registry.reg" || fail "$language: the cancelled options saved nothing"
  keys Down 2
  wait_for "      1 " || fail "$language: the main window takes the keys again"

  # The about box, while an album goes from the card.
  menu_entry 4 "$version"
  rm "$card/red.asx"
  second_launch "during the about box"
  wait_until_gone "$version" || fail "$language: the about box closes"
  wait_until_gone "Red" || fail "$language: the album taken away goes"
  wait_for "      0 " || fail "$language: the refresh clears the ticks"

  keys 5
  wait_gone || fail "$language: key 5 quits"
done
e2e_finish

#!/usr/bin/env bash
# The card's autorun folder, in French and in English: "SD AutoRun"
# answered Yes puts the installed 2577 folder (the launcher and Korvane.lnk)
# on the card; the card's launcher then starts Korvane in its terminal and,
# while it runs, hands over to it; answered No takes every file of the
# folder off the card, and the folder with them.
#   card_autorun_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
install_in_place "$1"  # the shortcut must name a program that exists

# sd_autorun: the SD AutoRun entry of the Advanced pop-up, up to its question.
sd_autorun() {
  keys F1
  wait_for "$advanced" || fail "$language: the Action menu opens"
  keys Down Down Down Right
  wait_for "$entry" || fail "$language: the Advanced pop-up shows $entry"
  keys Down Down Enter
  wait_for "$question" || fail "$language: $entry asks its question"
  check "$language: the question's soft keys" "$yes_no" "$(screen | tail -n 1 | tr -s ' ')"
}
folder_listing() { ls -A "$card/2577" 2>/dev/null | paste -sd ' '; }

for language in fr en; do
  if [ "$language" = fr ]; then
    advanced="Avancé..." entry="Lancement Automatique" question="Pour activer le lancement" yes_no=" Oui Non"
  else
    advanced="Advanced..." entry="SD AutoRun" question="To activate autorun" yes_no=" Yes No"
  fi
  rm -rf "${card:?}"/*
  set_language "$language"
  printf '{"name":"Blue","marked":false,"folder":null,"entries":[]}' | "$inspect" write-playlist "$card/blue.asx"

  start
  wait_for "Blue" || fail "$language: the album is shown"
  sd_autorun
  keys F1  # Yes
  wait_until_gone "$question" || fail "$language: Yes closes the question"
  check "$language: Yes puts the autorun folder on the card" "Korvane.lnk autorun" "$(folder_listing)"
  for file in autorun Korvane.lnk; do
    cmp -s "$datadir/2577/$file" "$card/2577/$file" || fail "$language: $file is copied as installed"
  done
  [ -x "$card/2577/autorun" ] || fail "$language: the card's launcher can run"
  keys 5
  wait_gone || fail "$language: key 5 quits"

  # The card's launcher in a terminal starts Korvane there and waits for it.
  start_command 40 20 "$card/2577/autorun" install
  wait_for "Blue" || fail "$language: autorun install starts Korvane"
  check "$language: autorun uninstall does nothing" "" "$("$card/2577/autorun" uninstall 2>&1)"
  # Started again by the desktop while Korvane runs: the new Korvane hands
  # over, and the running one shows the album added meanwhile.
  printf '{"name":"Red","marked":false,"folder":null,"entries":[]}' | "$inspect" write-playlist "$card/red.asx"
  "$card/2577/autorun" install </dev/null >/dev/null 2>&1
  check "$language: autorun install exits 0" 0 $?
  wait_for "Red" || fail "$language: the second start hands over and the album added appears"

  # No takes off every file of the folder, one of the user's too.
  echo "mine" >"$card/2577/notes.txt"
  sd_autorun
  keys F2  # No
  wait_until_gone "$question" || fail "$language: No closes the question"
  [ -e "$card/2577" ] && fail "$language: No removes the autorun folder ($(folder_listing))"
  check "$language: the albums stay" "blue.asx red.asx" "$(ls "$card" | paste -sd ' ')"
  keys 5
  wait_gone || fail "$language: key 5 quits Korvane and its launcher"
done
e2e_finish

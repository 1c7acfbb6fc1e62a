#!/usr/bin/env bash
# A new user's first start, choosing French and then, as another new user,
# English: with an empty settings folder Korvane asks only the language,
# writes it, says to start again in that language and ends; the next start
# speaks the language chosen.
#   first_start_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# first_start LANG CHOOSE_KEY LANG_DWORD RESTART_TEXT QUIT_TEXT
first_start() {
  local lang=$1 choose=$2 dword=$3 restart=$4 quit=$5
  rm -rf "$config" && mkdir -p "$config"
  start
  wait_for "Select your language :" || fail "$lang: the first start asks the language"
  screen | grep -qF "Random order" && fail "$lang: only the language is shown"
  [ -n "$choose" ] && keys "$choose"
  sleep 0.2
  keys F1  # Close
  wait_for "$restart" || fail "$lang: the restart message is in the chosen language"
  keys Enter
  wait_gone || fail "$lang: the program ends after the language is chosen"
  grep -q "\"Lang\"=dword:$dword" "$config/korvane/registry.reg" || fail "$lang: Lang is written"

  start
  wait_for "Korvane Explorer" || fail "$lang: the next start shows the main window"
  keys F2
  wait_for "$quit" || fail "$lang: the next start speaks the language chosen"
  back
  keys 5
  wait_gone || fail "$lang: key 5 quits"
}

first_start fr Right 00000000 "Vous devez relancer Korvane" "Quitter  [5]"
first_start en "" 000001f4 "You must restart Korvane" "Quit [5]"
e2e_finish

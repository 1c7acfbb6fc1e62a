#!/usr/bin/env bash
# The terminal shrunk below the smallest screen Korvane draws on (30x12)
# and grown again, in French and in English: below it, one line saying the
# size needed, as much of it as fits; at 30x12 the main window again; back
# at the first size the very screen of before, which takes keys as before.
#   screen_resize_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
printf '{"name":"Blue","marked":false,"folder":null,"entries":[{"title":"Intro","author":"Ann","href":"%s","duration":205}]}' \
  "$card/a.mp3" | "$inspect" write-playlist "$card/blue.asx"

resize() { tmux resize-window -t main -x "$1" -y "$2"; }
# shows_only LINE: the screen is LINE and blank lines below it.
is_screen() { [ "$(screen)" = "$1" ]; }
is_only() { [ "$(screen | sed 's/ *$//' | sed '/^$/d')" = "$1" ]; }
shows_only() { within 5 is_only "$1"; }

for language in fr en; do
  # Sizes below 30x12 and the notice each shows: its longest form that the
  # width holds, down to the bare size, cut.
  if [ "$language" = fr ]; then
    menu_entry="Quitter  [5]"
    notices=("44 11|Korvane a besoin de 30x12 (maintenant 44x11)" "43 11|Il faut 30x12 (maintenant 43x11)"
      "29 20|Il faut 30x12" "30 11|Il faut 30x12" "13 5|Il faut 30x12" "12 5|30x12" "4 2|30x1")
  else
    menu_entry="Quit [5]"
    notices=("31 11|Korvane needs 30x12 (now 31x11)" "30 11|Needs 30x12 (now 30x11)"
      "29 20|Needs 30x12 (now 29x20)" "11 5|Needs 30x12" "10 3|30x12" "4 2|30x1")
  fi
  set_language "$language"
  start 40 20
  wait_for "Blue" || fail "$language: the album is shown"
  keys Right
  wait_for "Intro (03'25\")" || fail "$language: the album opens"
  before=$(screen)

  for notice in "${notices[@]}"; do
    resize ${notice%%|*}
    shows_only "${notice#*|}" || fail "$language: at ${notice%%|*} the notice '${notice#*|}'"
  done

  # 30x12 is enough: the main window, with its status line and soft keys.
  resize 30 12
  wait_for "Korvane Explorer" || fail "$language: the main window at 30x12"
  check "$language: the status line and soft keys at 30x12" "0|00'00\"|Action|Menu" \
    "$(screen | tail -n 2 | awk '{ print $1; print $2 }' | paste -sd '|')"
  resize 40 20
  within 5 is_screen "$before"
  check "$language: the first screen comes back intact" "$before" "$(screen)"

  # Still driven as before: its menu opens in its language, and 5 quits.
  keys F2
  wait_for "$menu_entry" || fail "$language: the menu opens after the resizes"
  back
  keys 5
  wait_gone || fail "$language: key 5 quits"
done
e2e_finish

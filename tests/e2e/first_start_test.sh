#!/usr/bin/env bash
# A new user's first start: with an empty settings folder Korvane asks only
# the language, writes it, says to start again and ends; the next start
# speaks the language chosen.
#   first_start_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

start
wait_for "Select your language :" || fail "the first start asks the language"
screen | grep -qF "Random order" && fail "only the language is shown"
keys Right  # French
sleep 0.2
keys F1     # Close
wait_for "Vous devez relancer Korvane" || fail "the restart message is in the chosen language"
keys Enter
wait_gone || fail "the program ends after the language is chosen"
grep -q '"Lang"=dword:00000000' "$config/korvane/registry.reg" || fail "Lang is written as French"

start
wait_for "Korvane Explorer" || fail "the next start shows the main window"
keys F2
wait_for "Quitter  [5]" || fail "the next start speaks French"
back
keys 5
wait_gone || fail "key 5 quits"
e2e_finish

#!/usr/bin/env bash
# The installed korvane in a real terminal: start on a card, see the tree,
# tick and see the totals, open both soft-key menus, hand over from a second
# launch, quit with 5 and find the lock free again.
#   first_screen_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
set_language en
echo "{\"name\":\"Blue\",\"marked\":false,\"folder\":null,\"entries\":[
  {\"title\":\"Intro\",\"author\":\"Ann\",\"href\":\"$card/a.mp3\",\"duration\":205},
  {\"title\":\"Outro\",\"author\":\"Ann\",\"href\":\"$card/b.mp3\",\"duration\":60}]}" |
  "$inspect" write-playlist "$card/blue.asx"

start
wait_for "Korvane Explorer" || fail "title shown"
wait_for "Blue" || fail "album shown"
wait_for "Action" || fail "soft keys shown"

keys 2
wait_for "04'25\"" || fail "ticking the album adds its titles"
keys '*'
wait_for "00'00\"" || fail "unticking with the star key"

keys F1
wait_for "Play selection" || fail "left menu opens"
back
keys F2
wait_for "Quit [5]" || fail "right menu opens"
back
screen | grep -qF "Quit [5]" && fail "Back closes the menu"

# A second launch hands over and ends with 1.
"$korvane" </dev/null >/dev/null 2>&1
check "second launch exits 1" 1 $?
wait_for "Blue" || fail "still running after the hand-over"

keys 5
wait_gone || fail "key 5 quits"
flock -n "$runtime/korvane.lock" true || fail "the lock is free after quitting"
e2e_finish

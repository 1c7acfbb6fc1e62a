#!/usr/bin/env bash
# Finding by typing in the tree: letters typed without their accents find a
# title in a closed album, which opens with the caret on the title; what was
# typed shows in the status line and clears by itself two seconds after the
# last key; a text nothing holds says so and keeps the caret; Back clears
# the text, and the keypad keys keep their meaning.
#   screen_find_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
set_language en
album_card en

start 60 20
wait_for "◉ Morning Songs" || fail "the albums are shown"
hides "Prélude en ré" || fail "Classique starts closed"

keys -l "PRELUDE"
wait_for "Find: PRELUDE" || fail "what was typed shows in the status line"
wait_for "Prélude en ré (02'30\")" || fail "the title's album opens"
highlighted | grep -qF "Prélude en ré" || fail "the caret is on the title found: $(highlighted)"
wait_until_gone "Find: PRELUDE" || fail "the text clears by itself"
wait_status 0 "00'00\"" || fail "the status line is back"

# A text that nothing holds keeps the caret; Backspace takes it back.
keys -l "prelude q"
wait_for "Find: prelude q (no match)" || fail "no match is said"
highlighted | grep -qF "Prélude en ré" || fail "no match keeps the caret: $(highlighted)"
keys BSpace
wait_until_gone "(no match)" || fail "Backspace takes a character back, and the shorter text matches"
shows "Find: prelude" || fail "the shorter text shows"

# Back clears the text and leaves Korvane as it was; key 2 then ticks.
keys Escape
wait_until_gone "Find:" || fail "Back clears the text"
keys 2
wait_status 1 "02'30\"" || fail "key 2 ticks the title found"

# "/" shows an empty search, which then finds an album by its name.
keys /
wait_for "Find:" || fail "/ starts a search"
keys -l "late j"
wait_for "Find: late j" || fail "the search after /"
highlighted | grep -qF "Late Jazz" || fail "the album is found: $(highlighted)"

quit_korvane
e2e_finish

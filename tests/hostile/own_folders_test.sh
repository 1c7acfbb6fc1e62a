#!/usr/bin/env bash
# Korvane's own folders refused or led elsewhere: its private temporary
# folder made first by someone else (open to others), no XDG_RUNTIME_DIR,
# and the settings file a link into a dotfiles folder. Korvane is started
# from a folder that holds files of the user's. It asks the language and
# writes it through the link, starts again, plays one title, renames an
# album and quits. Nothing is written in the folder it was started from,
# nor anywhere outside the card, its settings (through the link) and a
# fresh private temporary folder.
#   own_folders_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
outside=$work/outside scratch=$work/scratch
mkdir -p "$outside" "$scratch"
album_card en

# The usual private folder, made first by someone else and open to others.
squatted=$tmp/korvane-$(id -u)
mkdir -p "$squatted" && chmod 755 "$squatted"
echo "someone else's" >"$squatted/temp.asx"
export XDG_RUNTIME_DIR=

# The settings file is a link into the user's dotfiles, without a language.
dotfiles=$work/dotfiles
mkdir -p "$dotfiles" "$config/korvane"
printf 'REGEDIT4\n\n; kept in the dotfiles\n' >"$dotfiles/korvane.reg"
ln -s "$dotfiles/korvane.reg" "$config/korvane/registry.reg"
also_allowed=(dotfiles/korvane.reg)

# The folder Korvane is started from holds a file of the name a rename of
# "Classique" to "Piano" once used for its copy.
started_in=$work/started-in
mkdir -p "$started_in"
echo "the user's own" >"$started_in/Piano.tmp"

# No desktop: the title goes to the player that needs no display, here
# one that records the playlist it is given (its last argument, a file://
# URI of a path that needs no escapes here).
bin=$work/bin
mkdir -p "$bin"
printf '#!/bin/sh\nfor a; do last=$a; done\nprintf "%%s\\n" "${last#file://}" >>"%s"\n' "$scratch/opened" >"$bin/cvlc"
chmod +x "$bin/cvlc"
export PATH=$bin:$PATH
unset DISPLAY WAYLAND_DISPLAY
fingerprint >"$scratch/before"
cd "$started_in" || exit 1

start
wait_for "Select your language :" || fail "the first start asks the language"
keys F1
wait_for "You must restart Korvane" || fail "the language is taken"
keys Enter
wait_gone || fail "the first start ends"
[ -L "$config/korvane/registry.reg" ] || fail "the settings file stays a link"
grep -q '"Lang"=dword:000001f4' "$dotfiles/korvane.reg" || fail "the language is written through the link"
grep -q '; kept in the dotfiles' "$dotfiles/korvane.reg" || fail "the dotfile keeps its lines"

start
wait_for "◉ Classique" || fail "korvane starts without a runtime folder and a usable temporary folder"
press_until "◉ Classique" Down
keys Right Down F10
within 5 test -s "$scratch/opened" || fail "one title handed to the player"
played=$(head -1 "$scratch/opened" 2>/dev/null)
case $played in
  "$tmp"/korvane-$(id -u)-??????/temp.asx) ;;
  *) fail "one title played from a fresh private folder (played: $played)" ;;
esac
check "the fresh folder is private" 700 "$(stat -c %a "$(dirname "$played")" 2>/dev/null)"
keys Left

menu F1 "Album / Selection..." "Rename..."
wait_for "Classique_" || fail "the rename dialog shows the album's name"
clear_field 9
keys -l Piano
wait_for "Piano_" || fail "the new name typed"
keys F1
wait_for "◉ Piano" || fail "the album renamed"
[ -f "$card/Piano.asx" ] && [ ! -e "$card/Classique.asx" ] || fail "the playlist renamed on the card"
quit_korvane

check "the folder Korvane was started from" "Piano.tmp" "$(ls -A "$started_in")"
check "the user's file there" "the user's own" "$(cat "$started_in/Piano.tmp")"
check "the squatted folder is left alone" "temp.asx 755" "$(ls -A "$squatted") $(stat -c %a "$squatted")"
cd "$work" || exit 1
hostile_finish

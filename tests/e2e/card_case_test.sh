#!/usr/bin/env bash
# Names on a card that compares them without case (exFAT, FAT32), in French
# and in English; on any card the outcome is the same. The album
# "Classique" renamed "CLASSIQUE": nothing asked about overwriting, one
# playlist left, spelled as typed, with its Name line, and the album shown.
# "My Selection" saved under the name of its own file in other letters
# ("maselection", "myselection"): refused with a warning, nothing lost.
#   card_case_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# renamed OLD NAME: the playlist OLD with its Name line giving NAME.
renamed() { sed "s|^<Param Name = \"Name\" Value = \".*\" />\$|<Param Name = \"Name\" Value = \"$2\" />|" "$1"; }
# card_files: every file of the card with its checksum, by path.
card_files() { (cd "$card" && find . -type f -exec md5sum {} + | sort -k 2); }
# warned TEXT: the screen shows TEXT, however a message box wraps it.
warned() { screen | sed 's/[│┌┐└┘─]/ /g' | tr -s ' \n' '  ' | grep -qF -- "$1"; }
not_warned() { ! warned "$1"; }
# fresh_korvane LANG: Korvane on a fresh album card; one that a failed step
# left in a dialog is ended first, so that each part stands on its own.
fresh_korvane() {
  ended || { tmux kill-server 2>/dev/null; wait_gone; }
  album_card "$1"
  start
  wait_for "◉ Morning Songs" || fail "$1: the albums are shown"
}

for lang in fr en; do
  case $lang in
    fr) mysel="Ma Sélection" selfile=MaSelection lowered=maselection album_menu="Album / Sélection..."
        rename="Renommer..." save_mysel="Sauvegarder Ma Sélection" rename_title="Renommer l'album"
        exists="Un album portant le même" own_file="Ce nom est celui d'un fichier de Korvane" ;;
    en) mysel="My Selection" selfile=MySelection lowered=myselection album_menu="Album / Selection..."
        rename="Rename..." save_mysel="Save My Selection" rename_title="Album Rename"
        exists="A album with the same" own_file="This name is one of Korvane's own files" ;;
  esac
  set_language $lang

  # A rename by letter case only: the album's own file, nothing to ask.
  fresh_korvane $lang
  renamed "$card/Classique.asx" CLASSIQUE >"$work/expected.asx"
  press_until "◉ Classique" Down
  menu F1 "$album_menu" "$rename"
  wait_for "$rename_title" && wait_for "Classique_" || fail "$lang: the rename dialog shows the album's name"
  clear_field 9
  keys -l CLASSIQUE
  wait_for "CLASSIQUE_" || fail "$lang: the new name typed"
  keys F1
  wait_for "◉ CLASSIQUE" || fail "$lang: the album renamed CLASSIQUE is shown"
  shows "$exists" && fail "$lang: a rename by letter case asks about overwriting"
  check "$lang: one playlist for the album, spelled as typed" "CLASSIQUE.asx|Jazz.asx|Morning.asx" \
    "$(cd "$card" && ls -- *.asx | paste -sd '|')"
  same_file "$lang: the album's playlist with its new Name line" "$work/expected.asx" "$card/CLASSIQUE.asx"
  check "$lang: the Name line gives CLASSIQUE" "DisplayName: CLASSIQUE" \
    "$(playlist_header "$card/CLASSIQUE.asx" | cut -d'|' -f1)"
  quit_korvane

  # "My Selection" under its own file's name in other letters: refused.
  fresh_korvane $lang
  press_until "◉ Late Jazz" Down
  keys 2
  wait_status 4 "04'47\""
  keys 0
  wait_for "► $mysel" || fail "$lang: the selection album is shown"
  card_files >"$work/before"
  menu F1 "$album_menu" "$save_mysel"
  wait_for "${mysel}_" || fail "$lang: the dialog shows the selection's name"
  clear_field ${#mysel}
  keys -l "$lowered"
  wait_for "${lowered}_" || fail "$lang: $lowered typed"
  keys F1
  within 5 warned "$own_file" || fail "$lang: $lowered is refused as the selection's own file"
  keys Enter
  within 5 not_warned "$own_file" || fail "$lang: the warning closes"
  wait_for "${lowered}_" || fail "$lang: refused, the dialog stays open"
  keys F2
  wait_until_gone "${lowered}_" || fail "$lang: Cancel closes the dialog"
  wait_for "► $mysel" || fail "$lang: the selection album is still shown"
  check "$lang: a refused name loses nothing" "$(cat "$work/before")" "$(card_files)"
  check "$lang: the selection's playlist keeps its name" "$selfile.asx" \
    "$(cd "$card" && ls -- *.asx | grep -ix "$selfile.asx")"
  quit_korvane
done
e2e_finish

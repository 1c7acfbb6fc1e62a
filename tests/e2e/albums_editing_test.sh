#!/usr/bin/env bash
# Editing albums in a real terminal, in French and in English: a title added
# to "My Selection" and one removed, an album sorted, an album renamed (the
# name of another album's file refused first), "My Selection" saved as an
# album of its own, and albums deleted: with their folder (both questions
# answered yes), without it (yes, then no), and one that has no folder (one
# question only). Each playlist written is compared
# byte for byte with what it must hold.
#   albums_editing_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# renamed OLD NAME: the playlist OLD with its Name line giving NAME.
renamed() { sed "s|^<Param Name = \"Name\" Value = \".*\" />\$|<Param Name = \"Name\" Value = \"$2\" />|" "$1"; }

for lang in fr en; do
  case $lang in
    fr) mysel="Ma Sélection" selfile=MaSelection title_menu="Titre..." add=Ajouter remove=Enlever
        album_menu="Album / Sélection..." sort=Trier rename="Renommer..." delete=Effacer
        save_mysel="Sauvegarder Ma Sélection" rename_title="Renommer l'album" new_title="Nouveau titre :"
        exists="Un album portant le même" remove_album="Suppression de l'album ?" remove_files="Voulez vous supprimez aussi"
        classique="Clavecin été" evening="Soirée" sorted=(2 4 1 3) ;;
    en) mysel="My Selection" selfile=MySelection title_menu="Title..." add=Add remove=Remove
        album_menu="Album / Selection..." sort=Sort rename="Rename..." delete=Delete
        save_mysel="Save My Selection" rename_title="Album Rename" new_title="New title:"
        exists="A album with the same" remove_album="Remove the album ?" remove_files="Do you want to delete the"
        classique="Harpsichord" evening="Evening" sorted=(2 1 4 3) ;;
  esac
  set_language $lang
  album_card $lang
  selection=$card/$selfile.asx
  { album_entries Classique 1; album_entries Jazz 1; } | playlist_json "$mysel" true null |
    "$inspect" write-playlist "$selection"
  start
  wait_for "► $mysel" || fail "$lang: the selection album is shown"
  wait_for "◉ Morning Songs" || fail "$lang: the albums are shown"

  # Add: a title ticked alone, then the selection album under the caret.
  press_until "◉ Classique" Down
  keys Enter
  press_until "Nocturne n°2 (00'45\")" Down
  keys 2
  wait_status 1 "00'45\""
  press_until "► $mysel" Up
  menu F1 "$title_menu" "$add"
  wait_status 0 "00'00\""
  { album_entries Classique 1; album_entries Jazz 1; album_entries Classique 3; } |
    playlist_json "$mysel" true null | "$inspect" write-playlist "$work/expected.asx"
  same_file "$lang: the title added last" "$work/expected.asx" "$selection"
  check "$lang: the album shown again, opened" \
    "► $mysel| ♪ Prélude en ré (02'30\")| ♪ Blue Hour (00'40\")| ♪ Nocturne n°2 (00'45\")" \
    "$(screen | sed -n '2,5p' | sed 's/ *$//' | paste -sd '|')"

  # Remove: a title of the selection under the caret.
  press_until "Blue Hour (00'40\")" Down
  menu F1 "$title_menu" "$remove"
  wait_until_gone "Blue Hour" || fail "$lang: the title removed is no longer shown"
  { album_entries Classique 1; album_entries Classique 3; } |
    playlist_json "$mysel" true null | "$inspect" write-playlist "$work/expected.asx"
  same_file "$lang: the title removed" "$work/expected.asx" "$selection"

  # Sort: titles by their text, letter case aside; name, folder kept.
  album_entries Morning "${sorted[@]}" >"$work/sorted"
  press_until "◉ Morning Songs" Down
  menu F1 "$album_menu" "$sort"
  wait_for "♪ Café au lait (01'02\")" || fail "$lang: the sorted album is opened"
  playlist_json "Morning Songs" false '"Morning"' <"$work/sorted" | "$inspect" write-playlist "$work/expected.asx"
  same_file "$lang: the album sorted" "$work/expected.asx" "$card/Morning.asx"
  # At 40 columns the longest title gives way to its duration, shortened to "Harb…".
  check "$lang: the sorted titles shown in order" "$(cut -d'|' -f2 "$work/sorted" | sed 's/\.\.\.$/…/')" \
    "$(screen | sed -n '/◉ Morning Songs/,/^◉/p' | sed -nE 's/^ ♪ (.*) \([0-9].*$/\1/p')"

  # Rename: a new playlist file named after the new name, the old one gone.
  renamed "$card/Classique.asx" "$classique" >"$work/expected.asx"
  press_until "◉ Classique" Up
  menu F1 "$album_menu" "$rename"
  wait_for "$rename_title" || fail "$lang: the rename dialog opens"
  wait_for "$new_title" && wait_for "Classique_" || fail "$lang: the dialog shows the album's name"
  # The name of another album's file: asked, refused, both files kept.
  cp "$card/Morning.asx" "$work/morning-before.asx"
  clear_field 9
  keys -l Morning
  keys F1
  wait_for "$exists" || fail "$lang: renaming onto another album asks first"
  keys F2
  wait_for "Morning_" || fail "$lang: refused, the dialog stays open"
  same_file "$lang: a refused overwrite keeps the other album" "$work/morning-before.asx" "$card/Morning.asx"
  [ -e "$card/Classique.asx" ] || fail "$lang: a refused overwrite keeps the album"
  clear_field 7
  keys -l "$classique"
  wait_for "${classique}_" || fail "$lang: the new name typed"
  keys F1
  wait_for "◉ $classique" || fail "$lang: the album renamed"
  [ -e "$card/Classique.asx" ] && fail "$lang: the old playlist is gone"
  same_file "$lang: the album renamed" "$work/expected.asx" "$card/$classique.asx"

  # "My Selection" saved under a name of its own: a marked album.
  renamed "$selection" "$evening" >"$work/expected.asx"
  menu F1 "$album_menu" "$save_mysel"
  wait_for "${mysel}_" || fail "$lang: the dialog shows the selection's name"
  clear_field ${#mysel}
  keys -l "$evening"
  wait_for "${evening}_" || fail "$lang: the selection's new name typed"
  keys F1
  wait_for "♫ $evening" || fail "$lang: the selection is now a marked album"
  screen | grep -qF "► " && fail "$lang: no selection album is left"
  [ -e "$selection" ] && fail "$lang: the selection's playlist is gone"
  same_file "$lang: the selection saved as an album" "$work/expected.asx" "$card/$evening.asx"

  # Delete with its folder: both questions answered yes.
  press_until "◉ Late Jazz" Down
  menu F1 "$album_menu" "$delete"
  wait_for "$remove_album" || fail "$lang: deleting asks first"
  screen | grep -qF "┌ Late Jazz " || fail "$lang: the question names the album"
  keys F1
  wait_for "$remove_files" || fail "$lang: then asks about the files"
  keys F1
  wait_until_gone "Late Jazz" || fail "$lang: the album deleted"
  [ -e "$card/Jazz.asx" ] && fail "$lang: the playlist deleted"
  [ -e "$card/Jazz" ] && fail "$lang: the folder deleted with its files"

  # Delete answered yes, then no: the playlist goes, the folder stays.
  press_until "◉ Morning Songs" Down
  menu F1 "$album_menu" "$delete"
  wait_for "$remove_album" && keys F1
  wait_for "$remove_files" && keys F2
  wait_until_gone "Morning Songs" || fail "$lang: the second album deleted"
  [ -e "$card/Morning.asx" ] && fail "$lang: its playlist deleted"
  check "$lang: its folder and files kept" 4 "$(ls "$card/Morning" | wc -l)"

  # An album without a folder: one question only.
  press_until "♫ $evening" Up
  menu F1 "$album_menu" "$delete"
  wait_for "$remove_album" && keys F1
  wait_until_gone "$evening" || fail "$lang: the album without folder deleted"
  screen | grep -qF "$remove_files" && fail "$lang: no question about files for an album without folder"
  [ -e "$card/$evening.asx" ] && fail "$lang: its playlist deleted"

  check "$lang: the albums left" "◉ $classique" "$(screen | grep -E '^(◉|♫|►)' | paste -sd '|')"
  check "$lang: the playlists left" "$classique.asx" "$(cd "$card" && ls -- *.asx)"
  quit_korvane
done
e2e_finish

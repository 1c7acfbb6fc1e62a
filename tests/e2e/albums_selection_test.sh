#!/usr/bin/env bash
# Ticking, saving and drawing selections in a real terminal, in French and
# in English: all titles ticked and unticked from the menu, titles ticked
# across albums with the count and duration of the status line following;
# the selection memorized in tree order (compared byte for byte) and
# shuffled after key 7 (the same titles); memorizing nothing refused; random
# selections by count and by duration, from all albums and from one (the
# selection album not offered), checked against the set of titles and the
# duration rule; a count of 0 writing nothing.
#   albums_selection_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# duration_rule TARGET SELECTION POOL: the random titles by duration, in the
# order drawn: each one written while the total was below TARGET and brought
# it closer (below twice the gap left); at the end the target is reached or
# every title of POOL not taken is at least twice the gap left.
duration_rule() {
  local target=$1 sum=0 d taken
  taken=$(cut -d'|' -f4 "$2")
  while read -r d; do
    if ((sum >= target || d <= 0 || d >= 2 * (target - sum))); then
      echo "a title of ${d} s was written at ${sum} s of ${target} s"
      return 1
    fi
    sum=$((sum + d))
  done < <(cut -d'|' -f1 "$2")
  ((sum >= target)) && return 0
  while IFS='|' read -r d _ _ href; do
    grep -qxF -- "$href" <<<"$taken" && continue
    if ((d < 2 * (target - sum))); then
      echo "a title of ${d} s was left at ${sum} s of ${target} s"
      return 1
    fi
  done <"$3"
}

for lang in fr en; do
  case $lang in
    fr) mysel="Ma Sélection" selfile=MaSelection other=MySelection select_one="Veuillez sélectionner au"
        cannot_save="Enregistrement Impossible" random="Sélection Aléatoire" all="Tous les albums"
        by_count="Nombre de titres" by_duration="Durée approximative (hh:mm)"
        selection_menu="Sélection..." select_all="Tout Sélectionner" cancel=Annuler ;;
    en) mysel="My Selection" selfile=MySelection other=MaSelection select_one="Select at least one"
        cannot_save="Impossible Recording" random="Random Selection" all="All Albums"
        by_count="Number of titles" by_duration="Approximate duration (hh:mm)"
        selection_menu="Selection..." select_all="Select All" cancel=Cancel ;;
  esac
  set_language $lang
  album_card $lang
  selection=$card/$selfile.asx
  unmarked=$work/unmarked
  for album in Classique Jazz Morning; do playlist_entries "$card/$album.asx"; done >"$unmarked"
  start
  wait_for "◉ Morning Songs" || fail "$lang: the albums are shown"
  check "$lang: the albums in load order" "◉ Classique|◉ Late Jazz|◉ Morning Songs" \
    "$(screen | grep '^◉' | paste -sd '|')"

  # Select All and Cancel from the right menu: every title, then none.
  menu F2 "$selection_menu" "$select_all"
  wait_status 11 "16'14\""
  menu F2 "$selection_menu" "$cancel"
  wait_status 0 "00'00\""

  # Ticks across albums, with 2 and the star key, titles and a whole album.
  keys Enter
  press_until "Prélude en ré (02'30\")" Down
  keys 2
  wait_status 1 "02'30\""
  press_until "Nocturne n°2 (00'45\")" Down
  keys '*'
  wait_status 2 "03'15\""
  press_until "◉ Late Jazz" Down
  keys 2
  wait_status 6 "08'02\""
  keys Enter
  press_until "Rain & Smoke (00'32\")" Down
  keys 2
  wait_status 5 "07'30\""
  press_until "◉ Morning Songs" Down
  keys Enter
  press_until "Walking Along the Old Harb… (03'03\")" Down
  keys '*'
  wait_status 6 "10'33\""
  check "$lang: the ticked titles are bold" \
    "Prélude en ré (02'30\")|Nocturne n°2 (00'45\")|Late Jazz|Blue Hour (00'40\")|Chœur du soir (02'00\")|Night Train (01'35\")|Walking Along the Old Harb… (03'03\")" \
    "$(shown_in bold | sed '1d' | sed -E 's/^[ ◉♪►]+//; s/ +$//' | grep -v '^$' | paste -sd '|')"

  # Memorized in tree order: "My Selection" in the language, opened first.
  keys 0
  wait_for "► $mysel" || fail "$lang: the selection album is shown"
  wait_status 0 "00'00\""
  { album_entries Classique 1 3; album_entries Jazz 1 3 4; album_entries Morning 3; } | playlist_json "$mysel" true null |
    "$inspect" write-playlist "$work/expected.asx"
  same_file "$lang: the selection saved in order" "$work/expected.asx" "$selection"
  [ -e "$card/$other.asx" ] && fail "$lang: the selection is saved under its name in this language only"
  check "$lang: the selection opens under its album" "► $mysel| ♪ Prélude en ré (02'30\")" \
    "$(screen | sed -n '2,3p' | sed 's/ *$//' | paste -sd '|')"

  # Nothing ticked: memorizing is refused, the file stays.
  keys 0
  wait_for "$select_one" || fail "$lang: memorizing nothing is refused"
  screen | grep -qF "$cannot_save" || fail "$lang: the refusal's caption"
  keys Enter
  wait_until_gone "$select_one" || fail "$lang: the message closes"
  same_file "$lang: a refused memorize keeps the selection" "$work/expected.asx" "$selection"

  # Key 7: saved shuffled, the same titles; the setting is not written.
  cp "$config/korvane/registry.reg" "$work/registry-before"
  keys 7
  press_until "◉ Classique" Down
  keys 2
  wait_status 3 "05'23\""
  press_until "◉ Late Jazz" Down
  keys 2
  wait_status 7 "10'10\""
  keys 0
  wait_status 0 "00'00\""
  check "$lang: a shuffled selection is a selection" "DisplayName: $mysel|SourceFolder: |Marked: 1" "$(playlist_header "$selection")"
  check "$lang: the shuffled selection holds the ticked titles once each" \
    "$({ album_entries Classique 1 2 3; album_entries Jazz 1 2 3 4; } | sort)" "$(playlist_entries "$selection" | sort)"
  same_file "$lang: key 7 changes no setting" "$work/registry-before" "$config/korvane/registry.reg"
  # Key 7 again: back to tree order.
  keys 7
  press_until "◉ Morning Songs" Down
  keys 2
  wait_status 4 "06'04\""
  keys 0
  wait_status 0 "00'00\""
  album_entries Morning 1 2 3 4 | playlist_json "$mysel" true null | "$inspect" write-playlist "$work/expected.asx"
  same_file "$lang: key 7 twice saves in order again" "$work/expected.asx" "$selection"

  # Random by count from all albums: 4 titles, none twice, all unmarked.
  keys 9
  wait_for "$random" || fail "$lang: key 9 opens the random selection"
  wait_for "‹ $all " && wait_for "‹ $by_count " || fail "$lang: all albums and by count at start"
  keys Down
  wait_for "12_" || fail "$lang: 12 titles proposed"
  clear_field 2
  keys 4
  wait_for "4_" || fail "$lang: the count typed"
  keys F1
  wait_for "► $mysel" || fail "$lang: the random selection is opened"
  playlist_entries "$selection" >"$work/drawn"
  check "$lang: 4 titles drawn from all albums" 4 "$(sort -u "$work/drawn" | grep -cxFf "$unmarked")"
  check "$lang: a random selection has no folder" "DisplayName: $mysel|SourceFolder: |Marked: 1" "$(playlist_header "$selection")"

  # A count of 0 writes nothing: the selection stays.
  cp "$selection" "$work/before.asx"
  keys 9
  wait_for "$random" && keys Down
  wait_for "12_" && clear_field 2
  keys 0 F1
  wait_until_gone "$random" || fail "$lang: a count of 0 closes the dialog"
  same_file "$lang: a count of 0 keeps the selection" "$work/before.asx" "$selection"

  # Random by count from one album: 2 of its titles; it names its folder.
  keys 9
  wait_for "$random" || fail "$lang: key 9 again"
  keys Up
  # The albums offered: all of them, not the selection album.
  check "$lang: the albums offered" "$all|Classique|Late Jazz|Morning Songs|$all" "$(list_entries 5 | paste -sd '|')"
  press_until "‹ Morning Songs " Right
  keys Up
  wait_for "12_" && clear_field 2
  keys 2
  keys F1
  wait_for "► $mysel" || fail "$lang: the selection from one album is opened"
  playlist_entries "$selection" >"$work/drawn"
  check "$lang: 2 titles drawn from Morning Songs" 2 "$(sort -u "$work/drawn" | grep -cxFf <(playlist_entries "$card/Morning.asx"))"
  check "$lang: the selection takes the album's folder" "DisplayName: $mysel|SourceFolder: Morning|Marked: 1" \
    "$(playlist_header "$selection")"

  # Random by duration from all albums, 30 minutes at start: more than all
  # 11 titles (16'14"), so every one of them is taken.
  keys 9
  wait_for "$random" || fail "$lang: key 9 once more"
  keys Right
  wait_for "‹ $by_duration " || fail "$lang: the duration mode"
  wait_for "00  › : ‹ 30" || fail "$lang: 00:30 proposed"
  keys F1
  wait_for "► $mysel" || fail "$lang: the selection by duration is opened"
  check "$lang: 30 minutes take every title" "$(sort "$unmarked")" "$(playlist_entries "$selection" | sort)"

  # Random by duration from one album, 3 minutes: the duration rule.
  keys 9
  wait_for "$random" || fail "$lang: key 9 a last time"
  keys Right
  wait_for "‹ $by_duration " && keys Down
  wait_for "30_" && keys BSpace
  wait_for "00  › : ‹ 03" || fail "$lang: the minutes erased to 03"
  keys Down Down
  press_until "‹ Morning Songs " Right
  keys F1
  wait_for "► $mysel" || fail "$lang: the 3-minute selection is opened"
  playlist_entries "$selection" >"$work/drawn"
  playlist_entries "$card/Morning.asx" >"$work/pool"
  check "$lang: the 3-minute titles come from Morning Songs" "$(wc -l <"$work/drawn")" \
    "$(sort -u "$work/drawn" | grep -cxFf "$work/pool")"
  why=$(duration_rule 180 "$work/drawn" "$work/pool") || fail "$lang: the duration rule: $why"
  quit_korvane
done
e2e_finish

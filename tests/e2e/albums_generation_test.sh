#!/usr/bin/env bash
# Album generation in a real terminal, in French and in English: loose music
# at the root gathered into "Korvane 01" (files moved, playlist written), a
# folder under a title of the user's own, the overwrite question refused, an
# empty title refused, a folder in precise mode; each playlist compared byte for byte with the one
# korvane-inspect generates from a copy of the same card.
#   albums_generation_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

for lang in fr en; do
  case $lang in
    fr) advanced="Avancé..." find="Rechercher les albums..." dialog="Génération de l'album"
        quick="Calcul rapide de la durée" added="titre(s) ajoutés :" overwrite="Un fichier portant le même"
        canceled="Action annulée !" careful="Attention" precise="mode précis" jazz="Jazz à minuit"
        untitled="Piste n°04" enter_name="Veuillez saisir un nom" ;;
    en) advanced="Advanced..." find="Find Album titles..." dialog="Album Generation"
        quick="Quick calculation of duration" added="title(s) added :" overwrite="A file with the same name"
        canceled="Action canceled !" careful="Be careful" precise="precise mode" jazz="Late Jazz"
        untitled="Track n°04" enter_name="Enter the album name" ;;
  esac
  set_language $lang
  music_card
  # One file of two bitrates and no frame count: a quick calculation takes
  # the bitrate of frames sampled over it (02'01"), a precise one counts
  # every frame (02'00").
  cat "$card/Morning/04 Untitled.mp3" "$card/Morning/01 Sunrise.mp3" >"$card/Medley.mp3"
  cp "$card/Medley.mp3" "$card/Morning/05 Medley.mp3"
  # What the dialog must write, made from a copy of the card before it runs.
  expect=$work/expect/card
  rm -rf "$work/expect" && mkdir -p "$work/expect" && cp -a "$card" "$expect"
  {
    "$inspect" generate "$expect" card "Korvane 01" --lang $lang &&
      "$inspect" generate "$expect" Jazz "$jazz" --lang $lang &&
      "$inspect" generate "$expect" Morning Morning --precise --lang $lang
  } >/dev/null || fail "$lang: korvane-inspect generates the expected albums"
  for f in "$expect"/*.asx; do sed -i "s|$expect|$card|g" "$f"; done

  start
  wait_for "Korvane Explorer" || fail "$lang: main window shown"
  wait_status 0 "00'00\""
  menu F1 "$advanced" "$find"
  wait_for "$dialog" || fail "$lang: the generation dialog opens"
  wait_for "‹ card " || fail "$lang: the root is offered first"
  wait_for "[x] $quick" || fail "$lang: quick calculation ticked at start"
  screen | grep -qx "Korvane 01 *" || fail "$lang: the title proposed is Korvane 01"

  # 1. The loose files of the root, quick calculation.
  keys F1
  wait_for "3 $added" || fail "$lang: three titles added from the root"
  wait_for "‹ Field Recording.mp3" || fail "$lang: the first added file is listed"
  keys Right
  wait_for "‹ Medley.mp3" || fail "$lang: the second added file is listed"
  keys Right
  wait_for "‹ Voice Memo.mp3" || fail "$lang: the third added file is listed"
  check "$lang: no music left at the root" "" "$(cd "$card" && ls -- *.mp3 *.wma 2>/dev/null)"
  check "$lang: the loose files moved into Korvane 01" "Field Recording.mp3 Medley.mp3 Voice Memo.mp3" \
    "$(cd "$card/Korvane 01" && echo *)"
  same_file "$lang: Korvane 01.asx" "$expect/Korvane 01.asx" "$card/Korvane 01.asx"

  # 2. A folder under a title typed by the user: the playlist takes the
  # folder's name, the album the title.
  press_until "‹ card " Up
  press_until "‹ Jazz " Right
  keys Down
  wait_for "Jazz" && clear_field 4
  keys -l "$jazz"
  wait_for "$jazz" || fail "$lang: the title typed is shown"
  keys F1
  wait_for "4 $added" || fail "$lang: four titles added from Jazz"
  check "$lang: the files added, listed in name order" \
    "Blue Hour.mp3|Chœur du soir.wma|Night Train.wma|Rain & Smoke.mp3|Blue Hour.mp3" "$(list_entries 5 | paste -sd '|')"
  same_file "$lang: Jazz.asx" "$expect/Jazz.asx" "$card/Jazz.asx"

  # 3. The same again: the overwrite question, refused.
  cp "$card/Jazz.asx" "$work/jazz-before.asx"
  keys F1
  wait_for "$overwrite" || fail "$lang: generating again asks to overwrite"
  keys F2
  wait_for "$canceled" || fail "$lang: refusing the overwrite cancels"
  same_file "$lang: a refused overwrite keeps the playlist" "$work/jazz-before.asx" "$card/Jazz.asx"

  # 4. An empty title refused, then a folder in precise mode, after its
  # question.
  press_until "‹ Jazz " Up
  press_until "‹ Morning " Right
  keys Down
  wait_for "Morning_" && clear_field 7
  keys F1
  wait_for "$enter_name" || fail "$lang: an empty title is refused"
  keys Enter
  wait_until_gone "$enter_name" || fail "$lang: the refusal closes"
  keys -l Morning
  keys Down
  press_until "[x] $quick" Down 1
  keys Enter
  wait_for "[ ] $quick" || fail "$lang: quick calculation unticked"
  keys F1
  wait_for "$precise" || fail "$lang: precise mode asks first"
  screen | grep -qF "$careful" || fail "$lang: the question's caption"
  keys F1
  wait_for "5 $added" || fail "$lang: five titles added from Morning"
  same_file "$lang: Morning.asx" "$expect/Morning.asx" "$card/Morning.asx"
  cmp -s "$card/Morning.asx" <(sed 's/00:02:00.000/00:01:28.000/' "$card/Morning.asx") &&
    fail "$lang: precise and quick calculations differ for the medley"

  # Closing refreshes: the three albums in load order, durations as computed.
  keys F2
  wait_for "◉ $jazz" || fail "$lang: the albums are shown after closing"
  check "$lang: the albums after generation" "◉ $jazz|◉ Korvane 01|◉ Morning" \
    "$(screen | grep '^◉' | paste -sd '|')"
  press_until "Korvane 01" Down
  keys Enter
  wait_for "Sunrise (02'01\")" || fail "$lang: the quick duration of the medley"
  keys Enter
  press_until "Morning" Down
  keys Enter
  wait_for "Sunrise (02'00\")" || fail "$lang: the precise duration of the medley"
  wait_for "$untitled (00'24\")" || fail "$lang: an untagged file takes the numbered title"
  quit_korvane
done
e2e_finish

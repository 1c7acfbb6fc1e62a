#!/usr/bin/env bash
# The demo card as Korvane reads it: every audio file accepted with the
# title and duration it was written with, by all three MP3 inspections;
# every playlist as intended; and a folder that is not a demo card is
# refused and left as it was.
#   demo_card_test.sh KORVANE_DEMO_CARD KORVANE_INSPECT
set -u
generator=$1
inspect=$2
export LC_ALL=C.UTF-8  # globs in byte order, as Korvane lists folders
shopt -s nullglob
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config HOME=$work/home
card=$work/demo/card
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
# snapshot DIR: every path below DIR with the checksum of each file.
snapshot() { (cd "$1" && find . -print0 | sort -z | xargs -0 md5sum 2>&1); }

"$generator" --help >/dev/null; check "help exits 0" 0 $?
"$generator" 2>/dev/null; check "no DIR exits 1" 1 $?

"$generator" "$card" >/dev/null; check "a missing DIR is created and filled" 0 $?
[ -f "$card/.korvane-demo" ]; check "the card is marked" 0 $?

# read_back MODE FOLDER: "Result|Title|Author|DurationSeconds" for each
# MP3 file of FOLDER and then each WMA file, numbered in that order as album
# generation numbers them.
read_back() {
  local files=("$card/$2"/*.mp3 "$card/$2"/*.wma)
  "$inspect" audio "$1" "${files[@]}" |
    awk -F': ' '/^Result: /{r=$2} /^Title: /{t=$2} /^Author: /{a=$2} /^DurationSeconds: /{print r "|" t "|" a "|" $2}'
}

declare -A tracks
tracks["Korvane 01"]='true|Sunrise|Mira Okonde|95
true|Café au lait|Les Matins Clairs|62
true|Walking Along the Old Harb...|Mira Okonde|183
true|Track n°04|Unkown Artist|24'
tracks["Jazz"]='true|Blue Hour|Trio Nordvind|40
true|Rain & Smoke|Trio Nordvind|32
true|Chœur du soir|Ensemble Vespéral|120
true|Night Train|Zoë Quintana|95'
tracks["Classique"]='true|Prélude en ré|Hélène Marchetti|150
true|Menuet à la française|Orchestre Sélène|128
true|Nocturne n°2|Hélène Marchetti|45'
tracks["."]='true|Field Recording|Mira Okonde|20
true|Voice Memo|Zoë Quintana|12'

for folder in "Korvane 01" Jazz Classique .; do
  check "$folder: precise walk" "${tracks[$folder]}" "$(read_back --precise "$folder")"
  check "$folder: fast inspection" "${tracks[$folder]}" "$(read_back --fast "$folder")"
  # The estimate reads no tag (WMA files have one reading for all modes).
  check "$folder: estimate" "$(cut -d'|' -f1,4 <<<"${tracks[$folder]}")" \
    "$(read_back --estimate "$folder" | cut -d'|' -f1,4)"
done
check "no other audio files" 13 "$(find "$card" -name '*.mp3' -o -name '*.wma' | wc -l)"
bytes=$(find "$card" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
[ "$bytes" -lt 10000000 ]; check "the card is small ($bytes bytes)" 0 $?

# album PLAYLIST: "DisplayName|SourceFolder|Marked", then one
# "Title|Author|Href|Duration" line per title, the card's path as CARD.
album() {
  "$inspect" playlist "$card/$1" | sed "s|$card|CARD|" |
    awk -F': ' '/^DisplayName: /{n=$2} /^SourceFolder: /{s=$2} /^Marked: /{print n "|" s "|" $2}
                /^Title: /{t=$2} /^Author: /{a=$2} /^Href: /{h=$2} /^Duration: /{print t "|" a "|" h "|" $2}'
}
check "playlists" "Classique.asx
Jazz.asx
Korvane 01.asx
MySelection.asx" "$(cd "$card" && ls -- *.asx)"
check "album generated from Korvane 01" "Morning Songs|Korvane 01|0
Sunrise|Mira Okonde|CARD/Korvane 01/01 Sunrise.mp3|95
Café au lait|Les Matins Clairs|CARD/Korvane 01/02 Café au lait.mp3|62
Walking Along the Old Harb...|Mira Okonde|CARD/Korvane 01/03 Harbour Walk.mp3|183
Track n°04|Unkown Artist|CARD/Korvane 01/04 Untitled.mp3|24" "$(album 'Korvane 01.asx')"
check "album of MP3 then WMA files" "Late Jazz|Jazz|0
Blue Hour|Trio Nordvind|CARD/Jazz/Blue Hour.mp3|40
Rain & Smoke|Trio Nordvind|CARD/Jazz/Rain & Smoke.mp3|32
Chœur du soir|Ensemble Vespéral|CARD/Jazz/Chœur du soir.wma|120
Night Train|Zoë Quintana|CARD/Jazz/Night Train.wma|95" "$(album Jazz.asx)"
check "album without durations" "Classique|Classique|0
Prélude en ré|Hélène Marchetti|CARD/Classique/01 Prélude.mp3|0
Menuet à la française|Orchestre Sélène|CARD/Classique/02 Menuet.mp3|0
Nocturne n°2|Hélène Marchetti|CARD/Classique/03 Nocturne.mp3|0" "$(album Classique.asx)"
check "My Selection from two albums" "My Selection||1
Sunrise|Mira Okonde|CARD/Korvane 01/01 Sunrise.mp3|95
Walking Along the Old Harb...|Mira Okonde|CARD/Korvane 01/03 Harbour Walk.mp3|183
Chœur du soir|Ensemble Vespéral|CARD/Jazz/Chœur du soir.wma|120" "$(album MySelection.asx)"

# A second run replaces a demo card whole, leftovers included.
before=$(snapshot "$card")
mkdir "$card/Old Album" && touch "$card/Old Album/old.mp3" "$card/old.asx"
"$generator" "$card/" >/dev/null; check "a demo card is written again" 0 $?
check "the same card, nothing left over" "$before" "$(snapshot "$card")"

# Anything else is refused and not touched.
mine=$work/mine
mkdir -p "$mine/Music" && echo "my notes" >"$mine/notes.txt" && echo "x" >"$mine/Music/song.mp3"
before=$(snapshot "$mine")
"$generator" "$mine" >/dev/null 2>&1; check "a foreign folder is refused" 1 $?
check "a foreign folder is left untouched" "$before" "$(snapshot "$mine")"
"$generator" "$mine/notes.txt" >/dev/null 2>&1; check "a file is refused" 1 $?
check "a refused file is left untouched" "$before" "$(snapshot "$mine")"

exit $((failures > 0))

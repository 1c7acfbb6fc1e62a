#!/usr/bin/env bash
# Playlists written by other tools and edited by hand (tests/fixtures/playlists)
# read by korvane-inspect: every entry with its fields, hrefs relative to the
# playlist taken from its folder (never above it), and a file without a Name
# named after itself. Each check prints what failed.
#   foreign_playlists_test.sh KORVANE_INSPECT
set -u
inspect=$1
fixtures=$(cd "$(dirname "$0")/../fixtures/playlists" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config HOME=$work/home
card=$work/card
cp -R "$fixtures" "$card"
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
playlist() { "$inspect" playlist "$card/$1" --json; }

# Lower-case elements and attributes, a title of the playlist that names no
# album, no Name: the album of the file's name.
check "lower-case tool form" \
  '{"DisplayName":"Night Drive","SourceFolder":"","Marked":false,"Titles":[{"Title":"Headlights","Author":"The Long Roads","Href":"/media/card/Night Drive/01 Headlights.mp3","Duration":205},{"Title":"Exit 42","Author":"The Long Roads","Href":"/media/card/Night Drive/02 Exit 42.mp3","Duration":0},{"Title":"Café at Dawn","Author":"","Href":"/media/card/Night Drive/03 Café at Dawn.mp3","Duration":0}]}' \
  "$(playlist "Night Drive.asx")"

# Capitals, tabs and CRLF line ends, hrefs relative with backslashes, an
# extension in capitals.
check "desktop player form" \
  '{"DisplayName":"Sunday Morning","SourceFolder":"","Marked":false,"Titles":[{"Title":"Coffee","Author":"Ana Ribeiro","Href":"'"$card"'/Sunday Morning/01 Coffee.mp3","Duration":250},{"Title":"Papers & Crumbs","Author":"Tom Hale","Href":"'"$card"'/Sunday Morning/02 Papers.wma","Duration":178}]}' \
  "$(playlist "Sunday Morning.ASX")"

# Korvane's own form edited by a person: indentation, single quotes, a blank
# line, a comment, the marker and the Name in other forms.
check "hand edit" \
  '{"DisplayName":"Hand Picked","SourceFolder":"Korvane 03","Marked":true,"Titles":[{"Title":"Tide Pools","Author":"Mira Sol","Href":"/media/card/Korvane 03/01 Tide Pools.mp3","Duration":120},{"Title":"Say \"Yes\"","Author":"Mira Sol","Href":"/media/card/Korvane 03/02 Say Yes.mp3","Duration":0}]}' \
  "$(playlist hand_edited.asx)"

# Korvane's own form with its Name line taken out.
check "without Name" \
  '{"DisplayName":"Without Name","SourceFolder":"Korvane 04","Marked":false,"Titles":[{"Title":"Morning","Author":"Jun Ito","Href":"/media/card/Korvane 04/01 Morning.mp3","Duration":181},{"Title":"Noon","Author":"Jun Ito","Href":"/media/card/Korvane 04/02 Noon.mp3","Duration":132}]}' \
  "$(playlist "Without Name.asx")"

# Relative hrefs from the card's root; the one that climbs above it is left
# out, a URL is kept as written.
check "relative hrefs" \
  '{"DisplayName":"Relative Paths","SourceFolder":"","Marked":false,"Titles":[{"Title":"Beside the playlist","Author":"","Href":"'"$card"'/Korvane 05/01 Near.mp3","Duration":0},{"Title":"Through a dot","Author":"","Href":"'"$card"'/Korvane 05/02 Dot.mp3","Duration":0},{"Title":"Back and forth","Author":"","Href":"'"$card"'/Korvane 05/03 Back.mp3","Duration":0},{"Title":"A stream","Author":"","Href":"http://radio.example.com/live.mp3","Duration":0}]}' \
  "$(playlist relative.asx)"

# The whole folder as a card: every file is an album.
check "card of foreign playlists" "Hand Picked|Night Drive|Relative Paths|Sunday Morning|Without Name|" \
  "$("$inspect" catalogue "$card" | sed -n 's/^DisplayName: //p' | tr '\n' '|')"

exit $((failures > 0))

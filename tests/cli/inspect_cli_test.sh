#!/usr/bin/env bash
# Drives korvane-inspect the way scripts do; each check prints what failed.
set -u
inspect=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config HOME=$work/home KORVANE_CARDS=$work/card
mkdir -p "$work/card"
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

usage=$("$inspect" --help); check "help exits 0" 0 $?
"$inspect" -h >/dev/null; check "-h exits 0" 0 $?
"$inspect" nonsense 2>/dev/null; check "unknown command exits 1" 1 $?
# The usage names every command with its arguments; each command explains
# itself with --help and -h.
for c in playlist write-playlist text settings root audio catalogue random sources generate; do
  check "usage shows $c" 1 "$(printf '%s\n' "$usage" | grep -c "^  $c ")"
  "$inspect" "$c" --help >/dev/null; check "$c --help exits 0" 0 $?
  check "$c -h is its --help" "$("$inspect" "$c" --help)" "$("$inspect" "$c" -h)"
done

# write-playlist then playlist give back what went in.
echo '{"name":"Rock & Roll","marked":true,"folder":"Korvane 01","entries":[
  {"title":"One \"1\"","author":"A","href":"/c/1.mp3","duration":205,"form":"T"},
  {"title":"Two","author":"B","href":"/c/2.mp3","duration":0}]}' |
  "$inspect" write-playlist "$work/card/a.asx"
check "write-playlist exits 0" 0 $?
check "playlist json" \
  '{"DisplayName":"Rock & Roll","SourceFolder":"Korvane 01","Marked":true,"Titles":[{"Title":"One \"1\"","Author":"A","Href":"/c/1.mp3","Duration":205},{"Title":"Two","Author":"B","Href":"/c/2.mp3","Duration":0}]}' \
  "$("$inspect" playlist "$work/card/a.asx" --json)"

# Bad input: one line on stderr, exit 1, and the old file kept.
cp "$work/card/a.asx" "$work/before.asx"
err=$(echo '{"name":' | "$inspect" write-playlist "$work/card/a.asx" 2>&1 >/dev/null); rc=$?
check "broken JSON exits 1" 1 $rc
check "broken JSON says one line" 1 "$(printf '%s\n' "$err" | wc -l)"
check "broken JSON keeps the old file" "" "$(cmp "$work/before.asx" "$work/card/a.asx")"
printf 'not a playlist\n' > "$work/x.asx"
"$inspect" playlist "$work/x.asx" 2>/dev/null; check "not a playlist exits 1" 1 $?
"$inspect" playlist "$work/missing.asx" 2>/dev/null; check "missing file exits 1" 1 $?

check "text fr" "Ma Sélection" "$("$inspect" text 40035 --lang fr)"
check "text en" "My Selection" "$("$inspect" text 40035)"
"$inspect" text 1 2>/dev/null; check "missing text exits 1" 1 $?

# catalogue: a card with the album above, the French "Ma Sélection" in the
# selection's own file, whose only title needs an estimate from a 10-second
# MP3, and a TEMP.ASX that is no album.
card=$work/card
{ for _ in $(seq 384); do printf '\377\373\220\144'; head -c 413 /dev/zero; done; } > "$card/song.mp3"
echo '{"name":"Ma Sélection","marked":true,"entries":[
  {"title":"Song","author":"C","href":"'"$card"'/song.mp3","duration":0,"form":"T"}]}' |
  "$inspect" write-playlist "$card/MaSelection.asx"
cp "$card/MaSelection.asx" "$card/TEMP.ASX"
check "catalogue head" "AlbumCount: 2
TrackCount: 3
MySelectionIndex: -1" "$("$inspect" catalogue "$card" | head -3)"
check "catalogue json in French" \
  '{"AlbumCount":2,"TrackCount":3,"MySelectionIndex":1,"AlbumsNotShown":0,"TitlesNotShown":0,"Albums":[{"DisplayName":"Rock & Roll","SourceFolder":"Korvane 01","Marked":true,"PlaylistPath":"'"$card"'/a.asx","Titles":[{"Title":"One \"1\"","Author":"A","Href":"/c/1.mp3","Duration":205},{"Title":"Two","Author":"B","Href":"/c/2.mp3","Duration":0}]},{"DisplayName":"Ma Sélection","SourceFolder":"","Marked":true,"PlaylistPath":"'"$card"'/MaSelection.asx","Titles":[{"Title":"Song","Author":"C","Href":"'"$card"'/song.mp3","Duration":10}]}]}' \
  "$("$inspect" catalogue "$card/" --lang fr --json)"
check "catalogue tree" "album: Ma Sélection
  title: Song (00'10\")
    author: C
album: Rock & Roll
  title: One \"1\" (03'25\")
    author: A" "$("$inspect" catalogue "$card" --tree --lang fr)"
check "catalogue tree json" '[{"Depth":0,"Kind":"album","Image":3,"Text":"Rock & Roll"},{"Depth":1,"Kind":"title","Image":2,"Text":"One \"1\" (03'"'"'25\")"},{"Depth":2,"Kind":"author","Image":1,"Text":"A"},{"Depth":0,"Kind":"album","Image":3,"Text":"Ma Sélection"},{"Depth":1,"Kind":"title","Image":2,"Text":"Song (00'"'"'10\")"},{"Depth":2,"Kind":"author","Image":1,"Text":"C"}]' \
  "$("$inspect" catalogue "$card" --tree --json)"
"$inspect" catalogue "$work/missing" 2>/dev/null; check "catalogue of a missing folder exits 1" 1 $?
# The tables as large as the settings make them: one album of one title
# leaves the second title out, and the other album with its title.
mkdir -p "$work/small/korvane"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\n"MaxAlbums"=dword:00000001\n"MaxTracks"=dword:00000001\n' \
  >"$work/small/korvane/registry.reg"
check "catalogue with small tables" "AlbumCount: 1
TrackCount: 1
MySelectionIndex: -1
AlbumsNotShown: 1
TitlesNotShown: 2" "$(XDG_CONFIG_HOME=$work/small "$inspect" catalogue "$card" | head -5)"
check "catalogue json of small tables" '"AlbumsNotShown":1,"TitlesNotShown":2' \
  "$(XDG_CONFIG_HOME=$work/small "$inspect" catalogue "$card" --json | grep -o '"AlbumsNotShown":[0-9]*,"TitlesNotShown":[0-9]*')"

# A card mounted elsewhere than where its album was written: the title's
# path is the file on the card now; one that is nowhere keeps its href.
mkdir -p "$work/moved/Rock"
: >"$work/moved/Rock/a.mp3"
echo '{"name":"Moved","entries":[{"title":"A","author":"","href":"'"$work"'/media/ann/CARD/Rock/a.mp3","duration":60},
  {"title":"B","author":"","href":"'"$work"'/media/ann/CARD/Rock/b.mp3","duration":60}]}' |
  "$inspect" write-playlist "$work/moved/moved.asx"
check "catalogue json of a card that moved" '"Href":"'"$work"'/moved/Rock/a.mp3" "Href":"'"$work"'/media/ann/CARD/Rock/b.mp3"' \
  "$("$inspect" catalogue "$work/moved" --json | grep -o '"Href":"[^"]*"' | tr '\n' ' ' | sed 's/ $//')"

# random: the seeded draws (mt19937 with seed 1 draws position 1 of 2
# first) from the one album named, read back from the new "My Selection".
tab=$(printf '\t')
check "random from one album" "Result: 1
Path: $card/MySelection.asx
Titles: 2
Duration: 205
0${tab}Two${tab}/c/2.mp3
205${tab}One \"1\"${tab}/c/1.mp3" "$("$inspect" random "$card" --album "Rock & Roll" --count 5 --seed 1)"

# The closest fill: of 300, 200, 150 and 250 seconds, only 200 + 150 come
# within 10 seconds of 6 minutes, whatever the draws (with seed 1, drawing
# until the total is close stops at 300).
fill=$work/fill
mkdir -p "$fill"
echo '{"name":"Fill","entries":[{"title":"A","author":"","href":"/c/a.mp3","duration":300},
  {"title":"B","author":"","href":"/c/b.mp3","duration":200},{"title":"C","author":"","href":"/c/c.mp3","duration":150},
  {"title":"C","author":"","href":"/c/c2.mp3","duration":250},{"title":"Z","author":"","href":"/c/z.mp3","duration":0}]}' |
  "$inspect" write-playlist "$fill/fill.asx"
echo '{"name":"Kept","marked":true,"entries":[{"title":"K","author":"","href":"/c/k.mp3","duration":40}]}' |
  "$inspect" write-playlist "$fill/kept.asx"
check "random closest" "Result: 1
Titles: 2
Duration: 350" "$("$inspect" random "$fill" --minutes 6 --closest --seed 1 | grep -v '^Path\|	')"
# The ticked titles, a marked album's too: a line repeated ticks the next
# title of that name, then nothing more; blank lines and CRs are skipped.
printf 'Fill\tC\r\nKept\tK\n\nFill\tC\nFill\tC\n' >"$work/ticked.txt"
check "random from the ticked titles" "40 150 250" \
  "$("$inspect" random "$fill" --titles "$work/ticked.txt" --count 9 | awk -F'\t' 'NF == 3 { print $1 }' | sort -n | xargs)"
check "closest from the ticked titles" "Duration: 190" \
  "$("$inspect" random "$fill" --titles "$work/ticked.txt" --minutes 3 --closest | grep '^Duration')"
for bad in 'Fill\tB\nFill\tY\n' 'Fill\tB\nFill B\n' 'Fill\tB\nFill\tZ\n'; do
  printf "$bad" >"$work/bad.txt"
  err=$("$inspect" random "$fill" --titles "$work/bad.txt" --count 1 2>&1 >/dev/null); rc=$?
  check "ticked titles $bad exit 1" 1 $rc
  check "ticked titles $bad name the line" 1 "$(printf '%s\n' "$err" | grep -c "bad.txt line 2: ")"
done
: >"$work/bad.txt"
"$inspect" random "$fill" --titles "$work/bad.txt" --count 1 2>/dev/null; check "no ticked title exits 1" 1 $?
"$inspect" random "$fill" --titles "$work/ticked.txt" --album Fill --count 1 2>/dev/null
check "titles and an album exit 1" 1 $?
"$inspect" random "$fill" --count 1 --closest 2>/dev/null; check "closest by count exits 1" 1 $?

# sources, then generate: the root's loose music goes into the new folder
# named after the album; a folder keeps its name for the playlist.
gen=$work/gen
mkdir -p "$gen/Jazz"
cp "$card/song.mp3" "$gen/loose.mp3"
cp "$card/song.mp3" "$gen/Jazz/one.mp3"
echo notes > "$gen/Jazz/notes.txt"
check "sources" "root: gen
folder: Jazz" "$("$inspect" sources "$gen")"
check "sources json" '[{"Text":"gen","IsRoot":true},{"Text":"Jazz","IsRoot":false}]' "$("$inspect" sources "$gen" --json)"
"$inspect" generate "$gen" gen "../escaped" 2>/dev/null; check "a title leading out of the root exits 1" 1 $?
check "nothing made outside the root" "" "$(ls "$work" | grep escaped)"
check "generate from the root" "Accepted: loose.mp3
Result: 1" "$("$inspect" generate "$gen" gen "Korvane 01" --precise)"
check "loose music gathered" "loose.mp3" "$(ls "$gen/Korvane 01")"
check "generated playlist" '{"DisplayName":"Korvane 01","SourceFolder":"Korvane 01","Marked":false,"Titles":[{"Title":"Track n°01","Author":"Unkown Artist","Href":"'"$gen"'/Korvane 01/loose.mp3","Duration":10}]}' \
  "$("$inspect" playlist "$gen/Korvane 01.asx" --json)"
check "generate from a folder" "Accepted: one.mp3
Result: 1" "$("$inspect" generate "$gen" Jazz "Le jazz" --lang fr)"
check "folder playlist named after the folder" "Le jazz" "$("$inspect" playlist "$gen/Jazz.asx" | sed -n 's/^DisplayName: //p')"
"$inspect" generate "$gen" Blues X 2>/dev/null; check "unknown source exits 1" 1 $?
rm "$gen/Jazz.asx" && mkdir "$gen/Jazz.asx"
check "unwritable playlist" "Accepted: one.mp3
Result: -1" "$("$inspect" generate "$gen" Jazz X 2>/dev/null)"
"$inspect" generate "$gen" Jazz X >/dev/null 2>&1; check "unwritable playlist exits 1" 1 $?

# Settings, names on the card and words given hold anything; nothing of them
# may drive the terminal showing the output: an OSC 52 clipboard write, an
# OSC 8 link, the C1 CSI as a character (C2 9B) or as the bare byte 0x9B of a
# name that is not UTF-8, DEL, a bidi override. Plain text shows each as "?";
# JSON escapes them.
esc=$(printf '\033')
hostile=$work/hostile
mkdir -p "$hostile/config/korvane" "$hostile/c${esc}[31m$(printf '\233')"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\n"CWMP"="\033]52;c;aGk=\007x"\n"TWMP"="\033]8;;h\033\\\\L\302\233\342\200\256"\n"CWIE"="b\177\302\200\302\237"\n' \
  >"$hostile/config/korvane/registry.reg"
# The manual's account of settings names every field the command prints, in
# the order it prints them.
fields=$("$inspect" settings | sed -n 's/^\([A-Za-z]*\): .*/\1/p' | grep -vx StorageRoot | paste -sd, - | sed 's/,/, /g')
manual=$(sed -n '/^\.B settings /,/^\.TP/p' "$(dirname "$0")/../../share/korvane-inspect.1" | tr '\n' ' ' |
  sed -n 's/.* and prints \(.*\) and the StorageRoot .*/\1/p')
check "the manual names the fields settings prints" "$fields" "$manual"

hostile_settings() { XDG_CONFIG_HOME=$hostile/config KORVANE_CARDS=$hostile/c${esc}[31m$(printf '\233') "$inspect" settings "$@"; }
check "settings shows control characters as ?" "PlayerClass: ?]52;c;aGk=?x
PlayerTitle: ?]8;;h?\\L??
BrowserClass: b???
PlayCommand: 40029
StorageRoot: $hostile/c?[31m?" "$(hostile_settings | sed -n '/^PlayerClass: /,$p')"
check "settings --json escapes them" \
  '"PlayerClass":"\u001b]52;c;aGk=\u0007x","PlayerTitle":"\u001b]8;;h\u001b\\L\u009b\u202e","BrowserClass":"b\u007f\u0080\u009f","PlayCommand":40029,"StorageRoot":"'"$hostile"'/c\u001b[31m'"$(printf '\357\277\275')"'"}' \
  "$(hostile_settings --json | sed 's/^.*,"PlayerClass":/"PlayerClass":/')"
check "audio shows a bare 0x9B of a file name as ?" "[$hostile/x?31m?.mp3]" \
  "$("$inspect" audio "$hostile/x$(printf '\23331m\302\233').mp3" | head -1)"
check "audio --json escapes U+007F to U+009F" '[{"file":"'"$hostile"'/y\u009b\u007f\u0085.mp3"' \
  "$("$inspect" audio "$hostile/y$(printf '\302\233\177\302\205').mp3" --json | sed 's/,"Reader".*//')"
mkdir "$hostile/c${esc}[31m$(printf '\233')/d$(printf '\233')2J$esc"
cp "$card/song.mp3" "$hostile/c${esc}[31m$(printf '\233')/d$(printf '\233')2J$esc/"
check "sources shows a bare 0x9B of a folder name as ?" "folder: d?2J?" \
  "$("$inspect" sources "$hostile/c${esc}[31m$(printf '\233')")"
check "errors show the words given through the filter" \
  "korvane-inspect: $hostile/?]52;c;aGk=?.asx: not a playlist (unreadable, or no \"<Asx Version\" first line)" \
  "$("$inspect" playlist "$hostile/$(printf '\033]52;c;aGk=\007').asx" 2>&1)"

# "--" ends the options: what follows is a name, even when it starts with "-".
mkdir -p "$work/dashes/-card" && cd "$work/dashes" || exit 1
cp "$card/song.mp3" -- -card/
echo '{"name":"Dash","entries":[]}' | "$inspect" write-playlist -- -card/-a.asx
check "write-playlist -- NAME exits 0" 0 $?
check "playlist --json -- NAME" '{"DisplayName":"Dash","SourceFolder":"","Marked":false,"Titles":[]}' \
  "$("$inspect" playlist --json -- -card/-a.asx)"
"$inspect" playlist -card/-a.asx 2>/dev/null; check "a name starting with - without -- is an unknown option" 1 $?
check "after --, --json is a name" "korvane-inspect: --json: not a playlist (unreadable, or no \"<Asx Version\" first line)" \
  "$("$inspect" playlist -- --json 2>&1)"
check "audio -- --help inspects a file named --help" "[--help]" "$("$inspect" audio -- --help | head -1)"
check "sources -- ROOT" "root: -card" "$("$inspect" sources -- -card)"
check "catalogue -- ROOT" "AlbumCount: 1" "$("$inspect" catalogue --lang fr -- -card | head -1)"
check "generate -- ROOT SOURCE NAME" "Accepted: song.mp3
Result: 1" "$("$inspect" generate -- -card -card -Dashed)"
check "text -- N" "My Selection" "$("$inspect" text -- 40035)"
cd - >/dev/null || exit 1

exit $((failures > 0))

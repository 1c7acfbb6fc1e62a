#!/usr/bin/env bash
# The installed korvane in a real terminal on a hostile card: it starts and
# shows the albums that can be read (control characters as "?"), opens and
# ticks them all, sorts one, deletes the albums whose source folder leads
# out of its place, answering Yes to both questions, and quits with 5.
# Nothing hangs, crashes or changes anything outside the card; only the
# album whose folder is a plain one on the card loses its folder.
#   korvane_card_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
hostile_init "$1"
set_language en
cols=80 rows=40

# What the tree shows, from the inspection of the same card: the albums in
# tree order and the number of titles that can be ticked.
read_albums() { mapfile -t albums < <("$inspect" catalogue "$card" --tree | sed -n 's/^album: //; T; s/ *$//; p'); }
read_albums
titles=$("$inspect" catalogue "$card" --tree | grep -c '^  title: ')

# korvane through a wrapper that keeps its exit code and error output (the
# sanitizer's reports included), which the terminal would otherwise lose.
cat >"$scratch/korvane" <<EOF
#!/bin/sh
ASAN_OPTIONS=$ASAN_OPTIONS UBSAN_OPTIONS=$UBSAN_OPTIONS "$korvane" 2>"$scratch/korvane.err"
echo \$? >"$scratch/korvane.rc"
EOF
chmod +x "$scratch/korvane"
korvane=$scratch/korvane

# caret_text: the tree row under the caret, without its icon.
caret_text() { highlighted | head -1 | sed 's/^[^ ]* //; s/ *$//'; }
caret_on() { [ "$(caret_text)" = "$1" ]; }
# go_to ALBUM: the caret onto that album, every album closed: from the top,
# down by its row.
go_to() {
  local i
  for i in "${!albums[@]}"; do [ "${albums[$i]}" = "$1" ] && break; done
  keys $(printf 'Up %.0s' {1..40})
  [ "$i" -gt 0 ] && keys $(printf 'Down %.0s' $(seq "$i"))
  within 3 caret_on "$1" && return 0
  fail "caret on $1"
  return 1
}
album_menu() { menu F1 "Album / Selection" "$1"; }
albums_shown() { screen | sed -n "2,$((rows - 2))p" | grep -c '^. '; }
ticked() { status_line | awk '{print $1}'; }
ticked_are() { [ "$(ticked)" = "$1" ]; }

start "$cols" "$rows"
# The table-full album leaves titles out, which the start says once.
wait_for "Albums not shown" 10 || fail "titles not shown told"
keys Enter
wait_until_gone "Albums not shown" || fail "the notice closes"
wait_for "Korvane Explorer" 10 || fail "title shown"
wait_for "${albums[-1]}" 10 || fail "last album shown"
check "albums shown" "${#albums[@]}" "$(albums_shown)"
screen | grep -qF "Ctl??[2J???End" || fail "control characters of a name shown as ?"
screen | head -1 | grep -qF "Korvane Explorer" || fail "the title line stays in place"

# An album opened shows the titles whose files gave a duration, and no
# other: none of the FIFOs, devices, folders and loops.
go_to "Hrefs"
keys Right
wait_for "H20 (00'01\")" || fail "album opens"
check "titles of Hrefs shown" "H18 (00'02\")|H20 (00'01\")|" "$(screen | grep -o 'H[0-9][0-9] .*' | tr '\n' '|')"
keys Left

# Every album opened, ticked with the 2 key and the star key by turns, and
# closed again, from the last one up.
go_to "${albums[-1]}"
for ((i = ${#albums[@]} - 1; i >= 0; --i)); do
  if ((i % 2)); then keys Right 2 Left Up; else keys Right '*' Left Up; fi
done
within 5 ticked_are "$titles"
check "every title ticked" "$titles" "$(ticked)"

# Saving the selection replaces the link that stood in its place.
keys 0
wait_for "My Selection" || fail "the selection saved and shown"
[ -f "$card/MySelection.asx" ] && [ ! -L "$card/MySelection.asx" ] || fail "the selection replaces the link"
keys Left
read_albums

# Sorting the album whose titles hold quotes and "&" writes them escaped and
# reads them back the same; its name, cut at its quote, stays as it reads.
go_to "Say"
album_menu "Sort"
wait_for "a \"quoted\" & title (00'02\")" || fail "sorted album shown again, open"
grep -qF '<Title>a &quot;quoted&quot; &amp; title</Title>' "$card/quotes.asx" || fail "sorted titles escaped"
grep -qF '<Param Name = "Name" Value = "Say " />' "$card/quotes.asx" || fail "sorted album keeps its name"
keys Left

# A playlist whose file name is no UTF-8 is rewritten under that same name.
go_to "Bad file name"
album_menu "Sort"
wait_for "A (00'03\")" || fail "album with the odd file name sorted and open"
check "sorted under its own file name" "<Title>A</Title>|<Title>B</Title>|" \
  "$(grep '<Title>' "$card/file"$'\xff\xfe'".asx" | tr '\n' '|')"
keys Left

# The generation dialog on the 10 000 files, then on the odd ones: the
# sources follow the root entry; the list of added files is sorted.
menu F1 "Advanced" "Find Album titles"
wait_for "Album Generation" || fail "generation dialog opens"
keys Right
wait_for "‹ many " || fail "second source chosen"
keys F1
wait_for "9000 title(s) added" "$hostile_timeout" || fail "album generated from 10 000 files"
keys Up Up Up Right
wait_for "‹ odd " || fail "third source chosen"
keys F1
wait_for "6 title(s) added" || fail "album generated from the odd files"
screen | grep -qF "‹ fieldmax.wma " || fail "added files listed in order"
keys F2
wait_for "Korvane Explorer" || fail "generation dialog closes"
read_albums
wait_for "${albums[-1]}" || fail "generated albums shown"
check "albums shown after generating" "${#albums[@]}" "$(albums_shown)"
screen | grep -qx "◉ many" && screen | grep -qx "◉ odd" || fail "generated albums in the tree"

# delete_album NAME PLAYLIST [no-folder]: the questions asked with the
# album's name, the second one (its files) only when it has a source folder,
# each answered Yes with the left soft key; the playlist is gone.
delete_album() {
  go_to "$1" || return
  album_menu "Delete"
  { wait_for "┌ $1 " && wait_for "(?) Remove the album ?" && screen | tail -1 | grep -q "Yes.*No"; } ||
    fail "first question for $1"
  keys F1
  if [ "${3:-}" != no-folder ]; then
    { wait_for "Do you want to delete the" && wait_for "files (MP3/WMA) associated with"; } ||
      fail "second question for $1"
    keys F1
  fi
  wait_until_gone "(?) " || fail "questions for $1 answered"
  [ -e "$card/$2" ] && fail "playlist of $1 deleted"
  read_albums
  wait_for "${albums[-1]}" || fail "tree shown again after deleting $1"
}

# Source folders that lead out of their place: "..", ".", a path, a link out
# of the card, an absolute path, a NUL or a "/" behind an entity, a
# handset-style path. Only the playlists go.
delete_album "Zld link" zld-link.asx
delete_album "Zld dotdot" zld-dotdot.asx
delete_album "Zld dot" zld-dot.asx
delete_album "Zld up" zld-up.asx
delete_album "Zld absolute" zld-absolute.asx
delete_album "Zld entity" zld-entity.asx
delete_album "Zld nul" zld-nul.asx
delete_album "Zld slash" zld-slash.asx
delete_album "Zld back" zld-back.asx
delete_album "Zld ab" zld-ab.asx
[ -L "$card/outlink" ] || fail "the link out of the card stays"
[ -f "$card/a/b/in-ab.mp3" ] || fail "a folder below a folder stays"
[ -f "$card/victim/in-victim.mp3" ] || fail "a folder named with a NUL or '/' after it stays"
[ -f "$card/loose.mp3" ] && [ -f "$card/hrefs.asx" ] || fail "the root's files stay"
delete_album "Broken file name" $'file\nline.asx' no-folder
# The album whose folder is a plain one on the card goes with its folder.
delete_album "Zld victim" zld-victim.asx
[ -e "$card/victim" ] && fail "the album's own folder deleted"
check "albums shown after deleting" "${#albums[@]}" "$(albums_shown)"

keys 5
wait_gone || fail "key 5 quits"
check "korvane exit code after quitting" 1 "$(cat "$scratch/korvane.rc" 2>/dev/null)"
if reported "$scratch/korvane.err"; then
  echo "FAIL korvane: sanitizer report"
  head -c 3000 "$scratch/korvane.err"
  failures=$((failures + 1))
fi
hostile_finish

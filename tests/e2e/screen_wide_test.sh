#!/usr/bin/env bash
# Albums with CJK names under both soft-key menus, in a real terminal: the
# menus' frames fall on halves of the names' wide characters. After a full
# repaint (the terminal resized and back) the screen is the very screen of
# before: no row moved by a cell, no frame lost its right edge. Names with a
# bidi override or a zero-width space show those as '?'.
#   screen_wide_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
set_language en
# One, two or no letters before each name, so that its wide characters
# start at both parities of the column and any frame cuts one in half.
n=0
for name in a坂本龍一の戦場のメリークリスマス bb宇多田ヒカルの初恋です c久石譲の千と千尋の神隠し \
  dd美空ひばりの川の流れのように e椎名林檎の無罪モラトリアム ff安室奈美恵のファイナリー g中島みゆきの時代です \
  hh坂本九の上を向いて歩こう i小田和正の言葉にできない jj松任谷由実のひこうき雲 $'evil\u202Eabc' $'Ab\u200Bba'; do
  n=$((n + 1))
  printf '{"name":"%s","marked":false,"folder":null,"entries":[{"title":"Intro","author":"Ann","href":"%s","duration":205}]}' \
    "$name" "$card/a.mp3" | "$inspect" write-playlist "$card/album$n.asx"
done

resize() { tmux resize-window -t main -x "$1" -y "$2"; }
is_screen() { [ "$(screen)" = "$1" ]; }

start 40 20
wait_for "jj松任谷由実" || fail "the albums are shown"
shows "evil?abc" || fail "a bidi override shows as ?"
shows "Ab?ba" || fail "a zero-width space shows as ?"
for menu in F1 F2; do
  keys "$menu"
  if [ "$menu" = F1 ]; then wait_for "Play selection"; else wait_for "Quit [5]"; fi || fail "$menu opens its menu"
  sleep 0.3
  before=$(screen)
  # Each row of the frame ends in the column of its corner.
  edges=$(screen | python3 -c '
import sys, unicodedata
def cells(s): return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in s)
edges = set()
for line in sys.stdin:
    last = max(line.rfind(c) for c in "┐│┘")
    if last >= 0: edges.add(cells(line[:last]))
print(len(edges))')
  check "$menu: the frame's right edge is one column" 1 "$edges"
  resize 41 20
  sleep 0.3
  resize 40 20
  within 5 is_screen "$before"
  check "$menu: after a full repaint the screen is the same" "$before" "$(screen)"
  back
done
keys 5
wait_gone || fail "key 5 quits"
e2e_finish

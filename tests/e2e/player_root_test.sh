#!/usr/bin/env bash
# As root, without a display, the player Korvane starts (VLC without an
# interface) refuses to run and ends at once. Korvane hears of it as soon
# as it ends and says why, in the user's language, instead of leaving the
# user waiting for music that never comes; the ended player is reaped.
#   player_root_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
need_tool cvlc vlc-bin
[ "$(id -u)" = 0 ] || {
  echo "not root: skipped"
  exit 77
}
e2e_init "$1"
private_bus

# Korvane's children that have ended and were never reaped.
zombies() { ps --ppid "$(tmux display-message -p -t main '#{pane_pid}')" -o stat= 2>/dev/null | grep -c '^Z'; }

for language in fr en; do
  if [ "$language" = fr ]; then refused="VLC refuse de" caption="Lecture Impossible"; else refused="VLC will not" caption="Impossible Play"; fi
  set_language "$language"
  album_card "$language"
  start
  wait_for "◉ Classique" || fail "$language: the albums are shown"
  press_until "◉ Classique" Down
  # F10 on a title plays it alone.
  keys Right Down F10
  wait_for "$refused" 5 || fail "$language: playing as root says that VLC refuses root"
  screen | grep -qF "$caption" || fail "$language: the box is the one of playing"
  check "$language: the refusing player is reaped" 0 "$(zombies)"
  keys Enter
  wait_until_gone "$refused" || fail "$language: the box goes"
  quit_korvane
done
e2e_finish

#!/usr/bin/env bash
# Playing through the media player, in French and in English: a fake MPRIS
# player on a private bus and an xdg-open that records what it is handed,
# on a desktop (a display is named). Open the player (1) and raise it (1
# again), play/stop from the menu, hand the running player the ticked titles
# (#) and one title (F10, the record key), close the player (3), play one
# title with no player running (through xdg-open), and see the player closed
# when Korvane ends (5).
#   player_play_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
fake_player=$1/tests/korvane-fake-player
[ -x "$fake_player" ] || cannot_run "korvane-fake-player is not built in $1 (its target is korvane-fake-player)"
e2e_init "$1"
private_bus

# The desktop as Korvane meets it: xdg-mime names our desktop entry for
# ASX playlists, whose program starts the fake player; xdg-open records its
# arguments and a copy of the playlist it was given.
bin=$work/bin
mkdir -p "$bin" "$home/.local/share/applications"
printf '#!/bin/sh\necho korvane-test-player.desktop\n' >"$bin/xdg-mime"
cat >"$bin/xdg-open" <<EOF
#!/bin/sh
n=\$(wc -l <"\$OPENED_LOG")
printf '%s\n' "\$*" >>"\$OPENED_LOG"
cp -- "\$1" "\$OPENED_LOG.\$n"
EOF
cat >"$bin/player" <<EOF
#!/bin/sh
echo started >>"\$PLAYER_LOG"
"$fake_player" "\$PLAYER_LOG"
echo ended >>"\$PLAYER_LOG"
EOF
chmod +x "$bin"/*
printf '[Desktop Entry]\nType=Application\nName=Test player\nExec=%s %%U\n' "$bin/player" \
  >"$home/.local/share/applications/korvane-test-player.desktop"
export PATH=$bin:$PATH
# Nothing draws on it: it only says that this is a desktop.
export DISPLAY=:97

album() {  # album FILE NAME TITLE:AUTHOR:SECONDS...
  local file=$1 name=$2 entries="" sep="" title author seconds
  shift 2
  for t in "$@"; do
    IFS=: read -r title author seconds <<<"$t"
    entries+="$sep{\"title\":\"$title\",\"author\":\"$author\",\"href\":\"$card/$title.mp3\",\"duration\":$seconds}"
    sep=,
  done
  echo "{\"name\":\"$name\",\"marked\":false,\"folder\":null,\"entries\":[$entries]}" | "$inspect" write-playlist "$card/$file"
}
entry_json() {  # entry_json TITLE AUTHOR SECONDS: as korvane-inspect prints it
  printf '{"Title":"%s","Author":"%s","Href":"%s","Duration":%s}' "$1" "$2" "$card/$1.mp3" "$3"
}
log_lines() { [ -f "$1" ] && tr '\n' ' ' <"$1" | sed 's/ $//'; }
log_is() { [ "$(log_lines "$1")" = "$2" ]; }
wait_log() { within 5 log_is "$1" "$2"; }  # wait_log FILE LINES: until FILE holds exactly these lines
# Whether the Media Player pop-up offers Play/Stop (greyed while Korvane
# finds no player).
player_offered() {
  keys F2
  wait_for "Media Player" || return 1
  keys Right
  wait_for "$play_stop" || return 1
  local line
  line=$(styled_line "$play_stop")
  back
  back
  wait_until_gone "$play_stop"
  case $line in *$'\e[2m'* | *$'\e[2;'*) return 1 ;; esac
  return 0
}
wait_player_offered() { within 2 player_offered; }

for language in fr en; do
  if [ "$language" = fr ]; then
    selection="Ma Sélection" selection_file=MaSelection.asx play_stop="Lecture/Arrêt" stop_others="Arrêter les"
  else
    selection="My Selection" selection_file=MySelection.asx play_stop="Play/Stop" stop_others="Stop non system"
  fi
  rm -rf "${card:?}"/*
  set_language "$language"
  add_setting '"CWMP"="fakeplayer"'
  add_setting '"TWMP"="Fake Player"'
  add_setting '"Free"=dword:00000001'  # close other applications first
  export PLAYER_LOG=$work/player-$language.log OPENED_LOG=$work/opened-$language.log
  : >"$OPENED_LOG"
  album blue.asx Blue Intro:Ann:205 Outro:Ann:60
  album red.asx Red Solo:Bob:30

  start
  wait_for "Red" || fail "$language: the albums are shown"
  player_offered && fail "$language: Play/Stop is greyed without a player"

  # 1 starts the desktop's player for playlists, and raises it once it runs.
  keys 1
  wait_log "$PLAYER_LOG" started || fail "$language: key 1 starts the player"
  wait_player_offered || fail "$language: the menu offers Play/Stop once the player runs"
  keys 1
  wait_log "$PLAYER_LOG" "started Raise" || fail "$language: key 1 raises the running player"
  # Play/Stop from the Media Player pop-up.
  keys F2
  wait_for "Media Player"
  keys Right
  wait_for "$play_stop"
  keys Enter
  wait_log "$PLAYER_LOG" "started Raise PlayPause" || fail "$language: Play/Stop toggles the player"

  # Tick Intro of Blue and Solo of Red, then play the selection.
  keys Right Down 2 Up Left Down Right Down 2
  wait_for "2         03'55\"" || fail "$language: two titles ticked"
  # The player about to play is no other application to close first; it
  # is given the playlist itself.
  keys '#'
  wait_log "$PLAYER_LOG" "started Raise PlayPause OpenUri file://$card/$selection_file" ||
    fail "$language: # hands the selection playlist to the running player ($(log_lines "$PLAYER_LOG"))"
  screen | grep -qF "$stop_others" && fail "$language: playing does not offer to close the player itself"
  check "$language: nothing else was started" "" "$(log_lines "$OPENED_LOG")"
  check "$language: the selection handed over" \
    "{\"DisplayName\":\"$selection\",\"SourceFolder\":\"\",\"Marked\":true,\"Titles\":[$(entry_json Intro Ann 205),$(entry_json Solo Bob 30)]}" \
    "$("$inspect" playlist "$card/$selection_file" --json)"
  wait_for "$selection" || fail "$language: the selection album is shown"
  check "$language: the selection opens with its titles" "$selection|Intro (03'25\")|Solo (00'30\")" \
    "$(screen | grep -A2 -F "$selection" | sed 's/^ *[^ ]* //' | paste -sd '|')"

  # The record key on the album does nothing; on a title it plays that
  # title alone. tmux sends F10 as one press; the key-up that follows
  # every terminal key is what plays.
  played="started Raise PlayPause OpenUri file://$card/$selection_file"
  keys F10
  sleep 0.5
  check "$language: F10 on an album opens nothing" "$played" "$(log_lines "$PLAYER_LOG")"
  keys Down Down F10
  temp=$tmp/korvane-$(id -u)/temp.asx
  wait_log "$PLAYER_LOG" "$played OpenUri file://$temp" || fail "$language: F10 hands temp.asx to the player"
  check "$language: the one title handed over" "[$(entry_json Solo Bob 30)]" \
    "$("$inspect" playlist "$temp" --json | sed 's/.*"Titles"://; s/}$//')"
  played+=" OpenUri file://$temp"

  # 3 closes the player; without it the title goes to the desktop's
  # program for playlists; 1 starts the player again; quitting Korvane
  # closes it.
  keys 3
  wait_log "$PLAYER_LOG" "$played Quit ended" || fail "$language: key 3 closes the player"
  keys F10
  wait_log "$OPENED_LOG" "$temp" || fail "$language: without a player F10 hands temp.asx to xdg-open"
  keys 1
  wait_log "$PLAYER_LOG" "$played Quit ended started" || fail "$language: key 1 starts it again"
  wait_player_offered || fail "$language: the menu offers Play/Stop again"
  keys 5
  wait_gone || fail "$language: key 5 quits"
  wait_log "$PLAYER_LOG" "$played Quit ended started Quit ended" ||
    fail "$language: quitting Korvane closes the player ($(log_lines "$PLAYER_LOG"))"
done
e2e_finish

#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT while a generation in precise mode adds titles,
# in English and in French: Korvane stops the generation and ends as after
# any signal, with the terminal given back as it was. No playlist is
# written and the old one stays whole; loose files gathered from the root
# stay in their new folder. Korvane is held (SIGSTOP) while its playlist is
# being written and the signal is sent, so that the signal surely arrives
# in the middle of the generation, however fast the machine.
#   albums_generation_signals_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
need_tool pgrep procps
need_tool split coreutils
e2e_init "$1"

# many_titles FOLDER: 3277 short MP3 files (20 MPEG-2.5 Layer III frames of
# 72 bytes, 8 kbit/s at 8000 Hz, 1.44 s each), cut from one stream.
many_titles() {
  local stream=$work/stream i
  printf '\377\343\030\300' >"$stream"
  head -c 68 /dev/zero >>"$stream"
  for ((i = 0; i < 16; ++i)); do cat "$stream" "$stream" >"$stream.2" && mv "$stream.2" "$stream"; done
  mkdir -p "$1"
  (cd "$1" && split -b 1440 -a 4 --additional-suffix=.mp3 "$stream" title-)
}

# start_watched: korvane in a shell that, once it has ended, writes its exit
# status and the terminal's modes to $work/after; sets korvane_pid.
start_watched() {
  rm -f "$work/after"
  start_command 40 20 sh -c '"$0"; echo "status $?" >"$1"; stty -a >>"$1"; sleep 120' "$korvane" "$work/after"
  local shell
  within 5 tmux_ready || fail "the shell starts"
  shell=$(tmux display -p -t main '#{pane_pid}')
  korvane_pid=
  within 5 korvane_started "$shell" || fail "korvane starts"
}
tmux_ready() { tmux display -p -t main '#{pane_pid}' >/dev/null 2>&1; }
korvane_started() { korvane_pid=$(pgrep -P "$1" -x korvane); [ -n "$korvane_pid" ]; }
ended_watched() { [ -s "$work/after" ] && grep -q '^status ' "$work/after"; }

# The terminal as a shell leaves it: lines read whole and echoed.
terminal_given_back() {
  grep -qE '(^|[ ;])icanon( |;|$)' "$work/after" && grep -qE '(^|[ ;])echo( |;|$)' "$work/after"
}

# writing_playlist: the temporary file of a playlist being written is at
# the root (it is renamed into place only once every title is added).
writing_playlist() { compgen -G "$card/.korvane-tmp-*" >/dev/null; }

# catch_generation: waits for the playlist to be started and holds Korvane
# right there (a tight loop: the generation may take a fraction of a second).
catch_generation() {
  local until=$((SECONDS + 30))
  while ! writing_playlist; do
    ((SECONDS < until)) || { fail "the generation starts"; return 1; }
  done
  kill -STOP "$korvane_pid"
  writing_playlist || { fail "the generation is caught while it runs"; return 1; }
}

# The status of a signal when nothing runs, which every run must end with.
set_language en
start_watched
wait_for "Korvane Explorer" || fail "main window shown"
kill -TERM "$korvane_pid"
within 5 ended_watched || fail "SIGTERM ends korvane at rest"
idle_status=$(head -n 1 "$work/after")
terminal_given_back || fail "the terminal is given back after SIGTERM at rest"
tmux kill-server 2>/dev/null

# signal|language|source: a folder with its old playlist, or the root.
for run in "TERM|en|Many" "HUP|fr|root" "INT|en|Many"; do
  IFS='|' read -r signal lang source <<<"$run"
  case $lang in
    fr) advanced="Avancé..." find="Rechercher les albums..." dialog="Génération de l'album"
        quick="Calcul rapide de la durée" overwrite="Un fichier portant le même" precise="mode précis" ;;
    en) advanced="Advanced..." find="Find Album titles..." dialog="Album Generation"
        quick="Quick calculation of duration" overwrite="A file with the same name" precise="precise mode" ;;
  esac
  find "$card" -mindepth 1 -delete
  if [ "$source" = root ]; then
    many_titles "$card"
  else
    many_titles "$card/$source"
    printf 'the album as it was\n' >"$card/$source.asx"
  fi
  set_language "$lang"
  start_watched
  wait_for "Korvane Explorer" || fail "$signal: main window shown"
  menu F1 "$advanced" "$find"
  wait_for "$dialog" || fail "$signal: the generation dialog opens"
  [ "$source" = root ] || press_until "‹ $source " Right
  keys Down
  press_until "[x] $quick" Down 1
  keys Enter
  wait_for "[ ] $quick" || fail "$signal: quick calculation unticked"
  keys F1
  if [ "$source" != root ]; then
    wait_for "$overwrite" || fail "$signal: the overwrite question"
    keys F1
  fi
  wait_for "$precise" || fail "$signal: precise mode asks first"
  keys F1
  catch_generation
  kill "-$signal" "$korvane_pid"
  kill -CONT "$korvane_pid"
  within 5 ended_watched || fail "$signal: korvane ends during the generation"
  check "$signal: the status of any signal" "$idle_status" "$(head -n 1 "$work/after")"
  terminal_given_back || fail "$signal: the terminal is given back"
  hides "$dialog" || fail "$signal: the dialog is gone from the screen"
  writing_playlist && fail "$signal: the unfinished playlist is dropped"
  if [ "$source" = root ]; then
    [ ! -e "$card/Korvane 01.asx" ] || fail "$signal: no playlist is written"
    check "$signal: the gathered files stay in their new folder" "3277" "$(ls "$card/Korvane 01" | wc -l)"
    check "$signal: no loose file left at the root" "" "$(cd "$card" && ls -- *.mp3 2>/dev/null)"
  else
    check "$signal: the old playlist stays whole" "the album as it was" "$(cat "$card/$source.asx")"
  fi
  tmux kill-server 2>/dev/null
done
e2e_finish

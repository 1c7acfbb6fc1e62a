#!/usr/bin/env bash
# Playing with the real VLC on a machine without a display: no DISPLAY, a
# private bus, the player settings at their defaults, everything run as an
# unprivileged user (VLC refuses root). The ticked titles (#) start
# `cvlc --dbus` on the selection in a session of its own, its output away
# from the terminal; Play/Stop pauses that player, 1 leaves it the only
# one, ticking other titles and # again has it play those, and 3 closes it.
# Then once more with an idle VLC started beforehand, which holds VLC's
# first bus name: every command acts on the player Korvane started, and the
# idle one is left as it was, also when Korvane ends. In French, then in
# English.
#   player_cvlc_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
need_tool cvlc vlc-bin
need_tool dbus-send dbus-bin
unprivileged
e2e_init "$1"
private_bus
# Sound goes nowhere, whatever the machine has; VLC plays on its clock
# alone either way, so what it reports is the same.
mkdir -p "$config/vlc"
printf 'aout=adummy\n' >"$config/vlc/vlcrc"

# --- VLC as the bus shows it (its daemon lets only its own user in) -------
bus_call() {  # bus_call NAME PATH METHOD [ARG...]: the reply as dbus-send prints it
  as_user dbus-send --session --print-reply --reply-timeout=2000 --dest="$1" "$2" "$3" "${@:4}" 2>/dev/null
}
vlc_names() {
  bus_call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.ListNames |
    grep -oE '"org\.mpris\.MediaPlayer2\.vlc(\.[^"]*)?"' | tr -d '"' | sort
}
name_pid() {
  bus_call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
    "string:$1" | awk '/uint32/ { print $2 }'
}
mpris_get() {  # mpris_get NAME INTERFACE PROPERTY
  bus_call "$1" /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get "string:org.mpris.MediaPlayer2$2" \
    "string:$3"
}
playback() { mpris_get "$1" .Player PlaybackStatus | grep -oE '"[A-Za-z]+"' | tr -d '"'; }
# uri_path URI: the path of a file:// URI.
uri_path() {
  local path=${1#file://}
  printf '%b\n' "${path//%/\\x}"
}
# The paths of the xesam:url values of a reply, one a line.
url_paths() {
  local url
  grep -A1 '"xesam:url"' | grep -oE '"file://[^"]*"' | tr -d '"' | while read -r url; do uri_path "$url"; done
}
playing_path() { mpris_get "$1" .Player Metadata | url_paths; }
# Every title in the player's list, in its order.
track_paths() {
  local tracks
  tracks=$(mpris_get "$1" .TrackList Tracks | grep -oE 'object path "[^"]*"' | sed 's/^object path "//; s/"$//' |
    paste -sd ,)
  [ -n "$tracks" ] || return 0
  bus_call "$1" /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.TrackList.GetTracksMetadata \
    "array:objpath:$tracks" | url_paths
}
# A VLC left by a failed run would play on: each one on the bus ends.
players_down() {
  local name pid
  for name in $(vlc_names); do
    pid=$(name_pid "$name")
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
  done
}
e2e_also_on_exit players_down

# --- What the test waits for -----------------------------------------------
# The one VLC on the bus other than the idle one: its name and process.
korvane_player() {
  local names
  names=$(vlc_names | grep -vxF "${idle_name:-}")
  [ -n "$names" ] && [ "$(wc -l <<<"$names")" = 1 ] || return 1
  player=$names
  player_pid=$(name_pid "$player")
  [ -n "$player_pid" ]
}
playing_in() {  # playing_in PATHS: Playing one of these paths (one a line)
  [ "$(playback "$player")" = Playing ] && grep -qxF -- "$(playing_path "$player")" <<<"$1"
}
paused() { [ "$(playback "$player")" = Paused ]; }
# Gone from the bus, and the process ended and reaped.
player_gone() { ! vlc_names | grep -qxF "$player" && [ ! -e "/proc/$player_pid" ]; }
hrefs() { playlist_entries "$1" | cut -d'|' -f4; }
# one_player_still WHAT: Korvane's player is still the one it started.
one_player_still() {
  if korvane_player; then
    check "$1 starts no other player" "$started" "$player_pid"
  else
    fail "$1 leaves one player ($(vlc_names | paste -sd ' '))"
  fi
}

# play_stop: Play/Stop from the Media Player pop-up, once the menu offers it
# (on a busy machine the player may answer the bus after the menu opened).
play_stop() {
  local try line
  for ((try = 0; try < 10; ++try)); do
    keys F2
    wait_for "Media Player" && keys Right && wait_for "$play_stop" || return 1
    line=$(styled_line "$play_stop")
    case $line in
      *$'\e[2m'* | *$'\e[2;'*) ;;
      *)
        keys Enter
        wait_until_gone "$play_stop"
        return
        ;;
    esac
    back
    back
    wait_until_gone "$play_stop"
    sleep 0.5
  done
  return 1
}

# to_top: Up until the caret stays on the tree's first item.
to_top() {
  local before try
  settle
  for ((try = 0; try < 60; ++try)); do
    before=$(highlighted)
    keys Up
    within 1 highlight_moved_from "$before" || return 0
  done
}

# tick ITEM...: all unticked, then each item found downwards from the top
# of the tree: an album ("◉ NAME") is opened, a title ticked.
tick() {
  local item
  menu F2 "$selection_menu" "$cancel"
  wait_status 0 "00'00\"" || return 1
  to_top
  for item in "$@"; do
    case $item in
      ◉*) press_until "$item" Down && keys Right ;;
      *) press_until "$item" Down && keys 2 ;;
    esac
  done
}

# The idle VLC, when there is one, as it was: the same process, stopped,
# with nothing in its list.
idle_untouched() {
  [ -n "${idle_name:-}" ] || return 0
  check "$round: the idle VLC keeps its name" "$idle_pid" "$(name_pid "$idle_name")"
  check "$round: the idle VLC stays stopped" Stopped "$(playback "$idle_name")"
  check "$round: the idle VLC is given nothing" "" "$(track_paths "$idle_name")"
}

journey() {  # journey fr|en
  case $1 in
    fr) selection=$card/MaSelection.asx play_stop="Lecture/Arrêt" selection_menu="Sélection..." cancel=Annuler ;;
    en) selection=$card/MySelection.asx play_stop="Play/Stop" selection_menu="Selection..." cancel=Cancel ;;
  esac
  set_language "$1"
  album_card "$1"
  start
  wait_for "◉ Morning Songs" || fail "$round: the albums are shown"

  # # starts cvlc on the selection, in the background.
  tick "◉ Classique" "Prélude en ré (02'30\")" "Nocturne n°2 (00'45\")"
  wait_status 2 "03'15\""
  keys '#'
  if ! within 10 korvane_player; then
    fail "$round: # starts a VLC on the bus ($(vlc_names | paste -sd ' '))"
    return 1
  fi
  local first
  first=$(printf '%s\n' "$card/Classique/01 Prélude.mp3" "$card/Classique/03 Nocturne.mp3")
  check "$round: the selection holds the ticked titles" "$first" "$(hrefs "$selection")"
  within 10 playing_in "$first" ||
    fail "$round: VLC plays a ticked title ($(playback "$player"): $(playing_path "$player"))"
  check "$round: VLC's list is the selection" "$first" "$(track_paths "$player")"
  local -a args
  mapfile -t args < <(tr '\0' '\n' <"/proc/$player_pid/cmdline" | tail -n 2)
  check "$round: cvlc is given the selection's URI with its bus interface" "--dbus file://$selection" \
    "${args[0]:-} ${args[1]:0:7}$(uri_path "${args[1]:-}")"
  check "$round: the player leads a session of its own" "$player_pid" "$(awk '{ print $6 }' "/proc/$player_pid/stat")"
  check "$round: the player's output is not the terminal" "/dev/null /dev/null" \
    "$(readlink "/proc/$player_pid/fd/1" "/proc/$player_pid/fd/2" | paste -sd ' ')"
  idle_untouched

  # Play/Stop pauses it; 1 raises it, starting no other.
  play_stop
  within 5 paused || fail "$round: Play/Stop pauses the player ($(playback "$player"))"
  local started=$player_pid
  keys 1
  sleep 1
  one_player_still "$round: 1"
  check "$round: 1 leaves the player paused" Paused "$(playback "$player")"
  idle_untouched

  # Other titles: the same player plays them.
  tick "◉ Late Jazz" "Blue Hour (00'40\")" "Rain & Smoke (00'32\")"
  wait_status 2 "01'12\""
  keys '#'
  local second
  second=$(printf '%s\n' "$card/Jazz/Blue Hour.mp3" "$card/Jazz/Rain & Smoke.mp3")
  within 10 playing_in "$second" ||
    fail "$round: # again plays the new titles ($(playback "$player"): $(playing_path "$player"))"
  one_player_still "$round: # again"
  check "$round: the player's list ends with the new selection" "$second" "$(track_paths "$player" | tail -n 2)"
  idle_untouched

  # 3 closes it.
  keys 3
  within 5 player_gone || fail "$round: 3 closes the player ($(vlc_names | paste -sd ' '))"
  idle_untouched
  quit_korvane
  sleep 0.5
  idle_untouched
}

round="VLC alone"
journey fr || e2e_finish

# An idle VLC of the user's own holds org.mpris.MediaPlayer2.vlc; Korvane's
# comes next to it.
round="beside an idle VLC"
e2e_hand_over
# The program itself in the background, so that $! is its process.
"${e2e_as[@]}" cvlc --dbus >"$work/idle.log" 2>&1 &
idle_pid=$!
idle_name=org.mpris.MediaPlayer2.vlc
idle_ready() { [ "$(name_pid "$idle_name")" = "$idle_pid" ]; }
if ! within 10 idle_ready; then
  cat "$work/idle.log"
  echo "FAIL cvlc --dbus takes no name on the bus (is vlc-plugin-base installed?)"
  exit 1
fi
journey en
e2e_finish

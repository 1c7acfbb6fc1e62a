# Shared by the end-to-end tests (sourced, not run): the programs installed
# under a DESTDIR of the test's own, a card, settings, runtime and temp
# folders of its own, a tmux server of its own (so the program gets exactly
# this environment and nothing of the user's sessions), and the means to
# drive the program and read its screen.
#
#   source lib.sh
#   e2e_init BUILD_DIR        # installs; sets work card config runtime tmp home
#                             #   korvane inspect autorun datadir (installed), demo_card (built)
#   set_language en|fr        # the first start already answered
#   start [COLS ROWS]         # korvane in the test's tmux session
#   keys KEY...; wait_for TEXT [SECONDS]; wait_gone; screen; back
#   fail WHAT; check WHAT EXPECTED ACTUAL; e2e_finish
#   on_exfat                  # the card is a real exFAT card (below)
#   need_tool COMMAND PACKAGE; cannot_run WHY   # a test that cannot run here
#   unprivileged; as_user PROGRAM...  # programs that refuse root (below)
# Without tmux the test cannot run (need_tool).
#
# With KORVANE_E2E_CARD_FS=exfat the card is a real exFAT card, as users'
# SD cards are: a sparse image in the test's folder on a loop device,
# mounted with exfat-fuse, taken down when the test ends. That needs root,
# exfatprogs and exfat-fuse: without root the test is skipped (77), and it
# cannot run without the tools or the devices (cannot_run).

# cannot_run WHY: ends a test that cannot run here, skipped (77) with WHY
# as its last line of output; where CI is set, failed instead, for CI must
# prove that every test ran.
cannot_run() {
  if [ -n "${CI:-}" ]; then
    echo "FAIL $1"
    exit 1
  fi
  echo "$1: skipped"
  exit 77
}

# need_tool COMMAND PACKAGE: cannot_run unless COMMAND is installed; the
# reason names the Debian package that gives it.
need_tool() {
  command -v "$1" >/dev/null || cannot_run "$1 is not installed (Debian package $2)"
}

need_tool tmux tmux

# A terminal without a desktop, whatever the developer's own session has;
# a journey that plays on a desktop names a display itself.
unset DISPLAY WAYLAND_DISPLAY

# unprivileged, before e2e_init: for a test whose programs refuse to run
# as root (VLC). When the test runs as root, the programs started through
# as_user (the bus, the tmux server and so korvane and all it starts) run
# as nobody, who owns the test's folders and the card: what the test wrote
# there is handed over when korvane starts (e2e_hand_over). Without root
# nothing changes.
e2e_as=(env)
e2e_owner=
unprivileged() {
  [ "$(id -u)" = 0 ] || return 0
  need_tool setpriv util-linux
  e2e_owner=65534:65534
  e2e_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
}
# as_user PROGRAM [ARG...]: PROGRAM run as the test's programs run; in the
# background "${e2e_as[@]}" PROGRAM & makes $! the program's own process.
as_user() { "${e2e_as[@]}" "$@"; }
# e2e_hand_over: the test's folders, and all the test wrote in them, made
# the programs' own (an exFAT card is theirs by its mount options).
e2e_hand_over() {
  [ -n "$e2e_owner" ] || return 0
  chown -R "$e2e_owner" "$config" "$runtime" "$tmp" "$home"
  on_exfat || chown -R "$e2e_owner" "$card"
}

# The server's socket lives in the test's folder and goes with it.
tmux() { as_user tmux -S "$work/tmux.sock" "$@"; }
failures=0

e2e_init() {
  local build=$1 prefix=/opt/korvane
  e2e_card_fs_usable
  work=$(mktemp -d)
  trap 'tmux kill-server 2>/dev/null; e2e_card_down; rm -rf "$work"' EXIT
  card=$work/card config=$work/config runtime=$work/runtime tmp=$work/tmp home=$work/home
  mkdir -p "$card" "$config" "$runtime" "$tmp" "$home"
  chmod 700 "$runtime" "$tmp"
  [ -z "$e2e_owner" ] || chown "$e2e_owner" "$work"
  ! on_exfat || e2e_card_up
  if ! DESTDIR=$work/root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL installing the programs"
    exit 1
  fi
  korvane=$work/root$prefix/bin/korvane
  inspect=$work/root$prefix/bin/korvane-inspect
  demo_card=$build/app/korvane-demo-card  # a developer tool, not installed
  datadir=$work/root$prefix/share/korvane
  autorun=$datadir/2577/autorun
  # What the programs see, also for korvane-inspect run by the test itself.
  export KORVANE_CARDS=$card XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$runtime TMPDIR=$tmp HOME=$home
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
}

# set_language en|fr: settings as after a first start in that language.
set_language() {
  local value=00000000
  [ "$1" = en ] && value=000001f4
  mkdir -p "$config/korvane"
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\n"Lang"=dword:%s\n' "$value" \
    >"$config/korvane/registry.reg"
}

# start [COLS ROWS]: the installed korvane in the test's session, with the
# test's environment passed explicitly (a tmux server keeps its own).
start() { start_command "${1:-40}" "${2:-20}" "$korvane"; }

# start_command COLS ROWS PROGRAM [ARG...]: any program in the test's
# session, with the environment that start gives korvane.
start_command() {
  e2e_hand_over
  e2e_session_args "$@"
  tmux "${e2e_args[@]}"
}

# e2e_session_args COLS ROWS PROGRAM [ARG...]: sets e2e_args to the tmux
# arguments (after the socket) that open the test's session running PROGRAM.
e2e_session_args() {
  local cols=$1 rows=$2
  shift 2
  e2e_args=(-f /dev/null new-session -d -s main -x "$cols" -y "$rows"
    env KORVANE_CARDS="$KORVANE_CARDS" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
    TMPDIR="$TMPDIR" HOME="$HOME" LANG="$LANG" LC_ALL="$LC_ALL" PATH="$PATH"
    ${DBUS_SESSION_BUS_ADDRESS:+DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"} "$@")
}

screen() { tmux capture-pane -p -t main 2>/dev/null; }
# screen_styled: the screen with its colour and attribute sequences.
screen_styled() { tmux capture-pane -p -e -t main 2>/dev/null; }
keys() { tmux send-keys -t main "$@"; }
# Escape alone is the Back key once the terminal's escape delay has passed.
back() { keys Escape; sleep 0.3; }

# within SECONDS COMMAND...: until COMMAND succeeds, tried every 0.1 s.
within() {
  local tenths=$(($1 * 10)) try
  shift
  for ((try = 0; try < tenths; ++try)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
shows() { screen | grep -qF -- "$1"; }
hides() { ! shows "$1"; }
ended() { ! tmux has-session -t main 2>/dev/null; }
# wait_for TEXT [SECONDS]: until the screen shows TEXT (default 5 s).
wait_for() { within "${2:-5}" shows "$1"; }
# wait_until_gone TEXT: until the screen no longer shows TEXT (5 s).
wait_until_gone() { within 5 hides "$1"; }
# wait_gone: until the program has ended (5 s).
wait_gone() { within 5 ended; }

# --- The card's file system ---------------------------------------------

on_exfat() { [ "${KORVANE_E2E_CARD_FS:-}" = exfat ]; }

# Exits before anything is made when the card asked for cannot be had here.
e2e_card_fs_usable() {
  local device
  case ${KORVANE_E2E_CARD_FS:-} in
    "") return 0 ;;
    exfat) ;;
    *) echo "FAIL no such card file system: $KORVANE_E2E_CARD_FS"; exit 1 ;;
  esac
  [ "$(id -u)" = 0 ] || { echo "an exFAT card needs root: skipped"; exit 77; }
  need_tool mkfs.exfat exfatprogs
  need_tool mount.exfat-fuse exfat-fuse
  need_tool losetup mount
  need_tool umount mount
  # A machine without loop or FUSE devices cannot hold the card, whatever
  # is installed: skipped, also under CI.
  for device in /dev/fuse /dev/loop-control; do
    [ -w "$device" ] || { echo "$device cannot be used for an exFAT card: skipped"; exit 77; }
  done
}

# e2e_card_up: the exFAT card mounted on the empty $card. The kernel
# refusing a loop device or a FUSE mount is the machine's doing, not the
# card's: skipped then, as on a machine without the devices.
e2e_card_up() {
  if ! { truncate -s 64M "$work/card.img" && mkfs.exfat -L KORVANE "$work/card.img" >"$work/card.log" 2>&1; }; then
    cat "$work/card.log"
    echo "FAIL making the exFAT card"
    exit 1
  fi
  local options=()
  [ -z "$e2e_owner" ] || options=(-o "uid=${e2e_owner%:*},gid=${e2e_owner#*:},allow_other")
  if e2e_card_device=$(losetup -f --show "$work/card.img" 2>>"$work/card.log") &&
    mount.exfat-fuse "${options[@]}" "$e2e_card_device" "$card" >>"$work/card.log" 2>&1; then
    e2e_card_mounted=1
  else
    cat "$work/card.log"
    echo "the exFAT card cannot be attached or mounted here: skipped"
    exit 77
  fi
}

# e2e_card_down: unmounted (lazily if a program that was killed still holds
# a file after 2 s) and the loop device detached; nothing when not mounted.
e2e_card_down() {
  if [ -n "${e2e_card_mounted:-}" ]; then
    within 2 e2e_card_unmounted || umount -l "$card"
    e2e_card_mounted=
  fi
  if [ -n "${e2e_card_device:-}" ]; then
    losetup -d "$e2e_card_device"
    e2e_card_device=
  fi
}
e2e_card_unmounted() { umount "$card" 2>/dev/null; }

fail() {
  printf 'FAIL %s\n--- screen\n%s\n' "$1" "$(screen)"
  failures=$((failures + 1))
}
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
e2e_finish() { exit $((failures > 0)); }

# --- Reading attributes and steering by what is shown (album journeys) -----
#   shown_in reverse|bold  # each screen line's text in that attribute (blank when none)
#   highlighted            # the non-blank texts in reverse video between the title bar and
#                          #   the soft keys: menu cursor, tree caret, focused control
#   settle                 # until the screen stays the same (keys sent have been drawn)
#   press_until TEXT KEY [TRIES]  # KEY until a highlighted text holds TEXT
#   menu SOFTKEY ENTRY...  # F1 or F2, then each entry in turn (pop-ups opened)
#   list_entries N [KEY]   # the focused list's entries, stepping N times with KEY
#   status_line            # the main window's status line (count, duration, free space)
#   wait_status COUNT DURATION [SECONDS]
#   clear_field N          # N Backspaces: erases the focused edit box
#   same_file WHAT EXPECTED ACTUAL  # byte comparison, the difference shown on failure

# shown_in ATTR: follows the SGR sequences of the styled screen (they carry
# over from line to line) and prints, per line, the characters drawn in
# reverse video or in bold.
shown_in() {
  local on off
  case $1 in
    reverse) on=7 off=27 ;;
    bold) on=1 off=22 ;;
    *) return 1 ;;
  esac
  screen_styled | awk -v on="$on" -v off="$off" '
    BEGIN { esc = sprintf("%c", 27); sgr = esc "\\[[0-9;]*m"; state = 0 }
    {
      line = $0; out = ""
      while (match(line, sgr)) {
        if (state) out = out substr(line, 1, RSTART - 1)
        n = split(substr(line, RSTART + 2, RLENGTH - 3), codes, ";")
        if (n == 0) state = 0
        for (i = 1; i <= n; ++i) {
          if (codes[i] == "" || codes[i] == "0" || codes[i] == off) state = 0
          else if (codes[i] == on) state = 1
        }
        line = substr(line, RSTART + RLENGTH)
      }
      if (state) out = out line
      print out
    }'
}
# The title bar and the soft-key row, always in reverse, are left out.
highlighted() { shown_in reverse | sed '1d;$d' | grep -v '^[[:space:]]*$'; }
highlight_moved_from() { [ "$(highlighted)" != "$1" ]; }

# settle: until the screen has stayed the same for 0.2 s (at most 3 s), so
# that keys sent before have been drawn.
settle() {
  local before now i
  before=$(screen_styled)
  for ((i = 0; i < 15; ++i)); do
    sleep 0.2
    now=$(screen_styled)
    [ "$now" = "$before" ] && return 0
    before=$now
  done
}

# press_until TEXT KEY [TRIES]: keys still on their way are let through
# first, then each press waits for the highlight to move (up to 1 s), so a
# slow redraw never makes it overshoot.
press_until() {
  local text=$1 key=$2 tries=${3:-30} before try
  highlighted | grep -qF -- "$text" && return 0
  settle
  for ((try = 0; try <= tries; ++try)); do
    before=$(highlighted)
    grep -qF -- "$text" <<<"$before" && return 0
    ((try == tries)) && break
    keys "$key"
    within 1 highlight_moved_from "$before"
  done
  fail "nothing highlighted holds '$text'"
  return 1
}

# menu SOFTKEY ENTRY...: opens the soft-key menu, walks down to each entry
# and takes it with the action key (a pop-up opens, a command runs).
menu() {
  local softkey=$1 entry
  shift
  keys "$softkey"
  for entry in "$@"; do
    wait_for "$entry" || { fail "menu $softkey shows '$entry'"; return 1; }
    press_until "$entry" Down 20 || return 1
    keys Enter
  done
}

# list_entries N [KEY]: the focused list's shown entry, N times, stepping
# with KEY (Right) in between; one entry a line, without the ‹ › marks.
list_entries() {
  local n=$1 key=${2:-Right} before i
  settle
  for ((i = 0; i < n; ++i)); do
    before=$(highlighted)
    sed -E 's/^‹ (.*[^ ]) *›$/\1/' <<<"$before"
    keys "$key"
    within 1 highlight_moved_from "$before"
  done
}

status_line() { screen | tail -n 2 | head -n 1; }
status_shows() { status_line | grep -qE -- "^ *$1 +$2 "; }
# wait_status COUNT DURATION [SECONDS]: until the status line shows both.
wait_status() {
  within "${3:-5}" status_shows "$1" "$2" && return 0
  fail "status line shows $1 and $2 (shows: $(status_line))"
  return 1
}

clear_field() {
  local i
  for ((i = 0; i < $1; ++i)); do keys BSpace; done
  sleep 0.2
}

same_file() {  # same_file WHAT EXPECTED ACTUAL
  if ! cmp -s -- "$2" "$3"; then
    printf 'FAIL %s\n' "$1"
    diff -- "$2" "$3" | head -n 30
    failures=$((failures + 1))
  fi
}

# --- Other programs, a bus, a card of its own (player, card, screen journeys)
#   start_command COLS ROWS PROGRAM [ARG...]   # any program in the test's session
#   private_bus                # a dbus-daemon of the test's own as the session bus
#   add_setting LINE           # one more settings line, after set_language
#   start_in_mount_namespace SETUP [COLS ROWS]  # start, the server in a private mount namespace
#   install_in_place BUILD_DIR # programs installed without DESTDIR (Korvane.lnk names them)
#   styled_line TEXT; e2e_also_on_exit COMMAND

# e2e_also_on_exit COMMAND: runs COMMAND at exit before what was set there.
e2e_also_on_exit() {
  local current
  eval "current=($(trap -p EXIT))"
  trap "$1; ${current[2]:-}" EXIT
}

# private_bus: a dbus-daemon of the test's own (as_user), with nothing to
# start on demand, as the session bus (DBUS_SESSION_BUS_ADDRESS exported,
# so start passes it on); ends with the test. Cannot run without
# dbus-daemon.
private_bus() {
  need_tool dbus-daemon dbus-daemon
  printf '<busconfig><type>session</type><listen>unix:path=%s/bus</listen><auth>EXTERNAL</auth>%s</busconfig>\n' "$work" \
    '<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>' >"$work/bus.conf"
  local printed
  printed=$(as_user dbus-daemon --config-file="$work/bus.conf" --fork --print-address=1 --print-pid=1) ||
    { echo "FAIL starting dbus-daemon"; exit 1; }
  export DBUS_SESSION_BUS_ADDRESS=${printed%%$'\n'*}
  e2e_bus_pid=${printed##*$'\n'}
  e2e_also_on_exit 'kill "$e2e_bus_pid" 2>/dev/null'
}

# add_setting LINE: one more value line in the settings (after set_language).
add_setting() { printf '%s\n' "$1" >>"$config/korvane/registry.reg"; }

# start_in_mount_namespace SETUP [COLS ROWS]: as start, but the tmux server,
# and so korvane, runs in a private mount namespace in which the shell
# command SETUP (a mount, say) ran first. Fails when SETUP or the namespace
# cannot be had; the test's own shell stays outside it.
start_in_mount_namespace() {
  e2e_session_args "${2:-40}" "${3:-20}" "$korvane"
  command -v unshare >/dev/null &&
    unshare -m --propagation private -- sh -c "$1"' && exec "$@"' sh tmux -S "$work/tmux.sock" "${e2e_args[@]}" \
      2>"$work/namespace.log"
}

# styled_line TEXT: the first line of the styled screen that shows TEXT.
styled_line() { screen_styled | grep -F -- "$1" | head -n 1; }

# --- Cards of music for the album journeys -------------------------------
#   music_card             # a fresh $card: the demo card's audio, no playlist
#   album_card fr|en       # music_card with Classique, Jazz and Morning as albums
#   quit_korvane           # key 5, and the program gone

# music_card: the demo card's generated audio files without its playlists:
# album folders Classique (3 MP3), Jazz (2 MP3, 2 WMA) and Morning (4 MP3,
# one without a tag) and two loose MP3 files at the root. The demo card is
# written once per test; each call starts the card again from it.
music_card() {
  local music=$work/music
  if [ ! -d "$music" ]; then
    if ! "$demo_card" "$music" >"$work/demo.log" 2>&1; then
      cat "$work/demo.log"
      echo "FAIL writing the demo card"
      exit 1
    fi
    rm -f "$music"/*.asx "$music/.korvane-demo"
    mv "$music/Korvane 01" "$music/Morning"
  fi
  # The card folder stays, for it may be a mount point; the copy keeps no
  # modes or owners, which an exFAT card cannot hold.
  find "$card" -mindepth 1 -delete
  cp -R --preserve=timestamps "$music/." "$card"
}

# album_card LANG: music_card, then the albums "Classique", "Late Jazz" and
# "Morning Songs" generated from their folders as the dialog would (titles a
# file lacks in LANG), loaded in that order.
album_card() {
  music_card
  local source
  for source in Classique:Classique "Jazz:Late Jazz" "Morning:Morning Songs"; do
    "$inspect" generate "$card" "${source%%:*}" "${source#*:}" --lang "$1" >/dev/null ||
      { echo "FAIL generating ${source#*:}"; exit 1; }
  done
}

quit_korvane() {
  keys 5
  wait_gone || fail "key 5 quits"
}

# --- Playlists read and written with korvane-inspect ---------------------
#   playlist_entries FILE      # SECONDS|TITLE|AUTHOR|HREF per title, in order
#   playlist_header FILE       # "DisplayName: ..|SourceFolder: ..|Marked: .."
#   album_entries ALBUM N...   # titles N... (1 = first) of $card/ALBUM.asx, in the order asked
#   playlist_json NAME MARKED FOLDER < ENTRIES   # JSON for write-playlist (FOLDER: null or "\"F\"")
playlist_entries() {
  "$inspect" playlist "$1" | awk '
    /^Title: / { t = substr($0, 8) } /^Author: / { a = substr($0, 9) } /^Href: / { h = substr($0, 7) }
    /^Duration: / { print substr($0, 11) "|" t "|" a "|" h }'
}
playlist_header() { "$inspect" playlist "$1" | sed -n '1,3p' | paste -sd '|'; }
album_entries() {
  local all n
  all=$(playlist_entries "$card/$1.asx")
  shift
  for n in "$@"; do sed -n "${n}p" <<<"$all"; done
}
# The entries are written in the catalogue's form (Duration line when known);
# the texts hold no double quote or backslash.
playlist_json() {
  local sep="" seconds title author href
  printf '{"name":"%s","marked":%s,"folder":%s,"entries":[' "$1" "$2" "$3"
  while IFS='|' read -r seconds title author href; do
    printf '%s{"title":"%s","author":"%s","href":"%s","duration":%s,"form":"T"}' \
      "$sep" "$title" "$author" "$href" "$seconds"
    sep=,
  done
  printf ']}\n'
}

# install_in_place BUILD_DIR: installs the programs once more, without
# DESTDIR, under a prefix inside the test's folder, so that files written at
# install time (Korvane.lnk) name programs that exist; korvane inspect
# datadir autorun then point there.
install_in_place() {
  local prefix=$work/installed
  if ! cmake --install "$1" --prefix "$prefix" >"$work/install-in-place.log" 2>&1; then
    cat "$work/install-in-place.log"
    echo "FAIL installing the programs in place"
    exit 1
  fi
  korvane=$prefix/bin/korvane inspect=$prefix/bin/korvane-inspect datadir=$prefix/share/korvane
  autorun=$datadir/2577/autorun
}

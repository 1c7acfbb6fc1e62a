#!/usr/bin/env bash
# The card's free space on the status line, in French and in English: not
# red on a roomy card; on a small card (a tmpfs of its own, in a private
# mount namespace) in red once 154000 bytes or less are free, and back to
# the ordinary colour when room is made, each time after a refresh.
#   screen_lowspace_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
printf '{"name":"Blue","marked":false,"folder":null,"entries":[]}' | "$inspect" write-playlist "$work/blue.asx"

# The status line with its colours; its free-space figure is the last field.
styled_status() { styled_line "00'00\""; }
# free_text BYTES: the figure the status line gives for BYTES free.
free_text() {
  if (($1 >= 1000000)); then
    LC_ALL=C printf '%.3g M' "$(awk -v b="$1" 'BEGIN { print b / 1048576 }')"
  elif (($1 >= 1000)); then
    LC_ALL=C printf '%.3g K' "$(awk -v b="$1" 'BEGIN { print b / 1024 }')"
  else
    printf '%d o' "$1"
  fi
}
# card_free: the free bytes of the card as Korvane sees it, inside its namespace.
card_free() {
  local blocks size
  read -r blocks size < <(in_card_namespace stat -f -c '%a %S' "$card")
  echo $((blocks * size))
}
in_card_namespace() { nsenter -t "$(tmux display -p -t main '#{pane_pid}')" -m -- "$@"; }
# figure_in_red TEXT: whether TEXT is drawn with a red foreground.
figure_in_red() { styled_status | grep -qE $'\e\\[(0;)?(3|9)1(;[0-9]+)*m[^\e]*'"$1"; }
refresh() {
  keys F1
  wait_for "$advanced" || fail "$language: the Action menu opens"
  keys Down Down Down Right Down Enter
  wait_until_gone "$advanced" || fail "$language: Refresh closes the menu"
}

for language in fr en; do
  [ "$language" = fr ] && advanced="Avancé..." || advanced="Advanced..."
  rm -rf "${card:?}"/*
  set_language "$language"
  cp "$work/blue.asx" "$card/"

  start
  wait_for "Blue" || fail "$language: the album is shown on the roomy card"
  figure=$(styled_status | sed 's/\x1b\[[0-9;]*m//g' | awk '{print $(NF-1), $NF}')
  case $figure in *" M" | *" G" | *" T") ;; *) fail "$language: a roomy card's free space is counted in M, G or T ($figure)" ;; esac
  case $figure in *e+*) fail "$language: a roomy card's free space reads without an exponent ($figure)" ;; esac
  figure_in_red "$figure" && fail "$language: a roomy card's free space is not red"
  keys 5
  wait_gone || fail "$language: key 5 quits"

  # 512 KiB of tmpfs: about 500 K free, above the threshold.
  if ! start_in_mount_namespace "mount -t tmpfs -o size=512k korvane-card '$card' && cp '$work/blue.asx' '$card/'"; then
    echo "NOTICE $language: no tmpfs in a private mount namespace here ($(head -n 1 "$work/namespace.log" 2>/dev/null)):" \
      "small card checks skipped"
    continue
  fi
  if ! in_card_namespace true 2>/dev/null; then
    echo "NOTICE $language: the card's mount namespace cannot be entered here: small card checks skipped"
    tmux kill-server 2>/dev/null
    continue
  fi
  wait_for "Blue" || fail "$language: the album is shown on the small card"
  figure=$(free_text "$(card_free)")
  wait_for "$figure" || fail "$language: the small card shows $figure free"
  figure_in_red "$figure" && fail "$language: $figure free is not red"

  # Filled to below the threshold: red after a refresh.
  in_card_namespace dd if=/dev/zero of="$card/filler" bs=1024 count=400 status=none
  free=$(card_free)
  ((free <= 154000)) || fail "$language: the filler leaves 154000 bytes or less ($free)"
  figure=$(free_text "$free")
  refresh
  wait_for "$figure" || fail "$language: the refresh shows $figure free"
  figure_in_red "$figure" || fail "$language: $figure free is red ($(styled_status | cat -v))"
  # Room made again: the ordinary colour.
  in_card_namespace rm "$card/filler"
  figure=$(free_text "$(card_free)")
  refresh
  wait_for "$figure" || fail "$language: the refresh shows $figure free again"
  figure_in_red "$figure" && fail "$language: $figure free is no longer red"
  keys 5
  wait_gone || fail "$language: key 5 quits on the small card"
done
e2e_finish

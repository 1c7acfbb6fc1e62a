#!/usr/bin/env bash
# The card's autorun folder, in French and in English: "SD AutoRun"
# answered Yes puts the installed 2577 folder (the launcher and Korvane.lnk)
# on the card; the insertion hook as the README gives it then starts the
# installed Korvane in its terminal and, while it runs, hands over to it;
# answered No takes every file of the folder off the card, and the folder
# with them, and names what it had to leave. A card made by someone else
# gets nothing of its own run by that hook: a beep and the reason instead.
# Under strace (when it is installed, and always under CI), both answers
# sync every folder and file they changed before they are done.
#   card_autorun_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
need_tool script bsdutils
[ -z "${CI:-}" ] || need_tool strace strace
e2e_init "$1"
install_in_place "$1"  # the shortcut must name a program that exists

# The hook's command line, taken from the README's service unit, for this
# test's installation and card (the terminal is the test's own).
readme=$(dirname "$0")/../../README.md
hook_line=$(grep -m1 '^ExecStart=x-terminal-emulator -e ' "$readme")
[ -n "$hook_line" ] || { echo "FAIL the README gives no insertion hook"; exit 1; }
hook_line=${hook_line#ExecStart=x-terminal-emulator -e }
hook_line=${hook_line//\/usr\/local\/share\/korvane/$datadir}
hook_line=${hook_line//\/media\/%u\/MUSIC/$card}
read -r -a hook <<<"$hook_line"

# sd_autorun: the SD AutoRun entry of the Advanced pop-up, up to its question.
sd_autorun() {
  keys F1
  wait_for "$advanced" || fail "$language: the Action menu opens"
  keys Down Down Down Right
  wait_for "$entry" || fail "$language: the Advanced pop-up shows $entry"
  keys Down Down Enter
  wait_for "$question" || fail "$language: $entry asks its question"
  check "$language: the question's soft keys" "$yes_no" "$(screen | tail -n 1 | tr -s ' ')"
}
folder_listing() { ls -A "$card/2577" 2>/dev/null | paste -sd ' '; }

for language in fr en; do
  if [ "$language" = fr ]; then
    advanced="Avancé..." entry="Lancement Automatique" question="Pour activer le lancement" yes_no=" Oui Non"
  else
    advanced="Advanced..." entry="SD AutoRun" question="To activate autorun" yes_no=" Yes No"
  fi
  rm -rf "${card:?}"/*
  set_language "$language"
  printf '{"name":"Blue","marked":false,"folder":null,"entries":[]}' | "$inspect" write-playlist "$card/blue.asx"

  start
  wait_for "Blue" || fail "$language: the album is shown"
  sd_autorun
  keys F1  # Yes
  wait_until_gone "$question" || fail "$language: Yes closes the question"
  check "$language: Yes puts the autorun folder on the card" "Korvane.lnk autorun" "$(folder_listing)"
  for file in autorun Korvane.lnk; do
    cmp -s "$datadir/2577/$file" "$card/2577/$file" || fail "$language: $file is copied as installed"
  done
  [ -x "$card/2577/autorun" ] || fail "$language: the card's launcher can run"
  keys 5
  wait_gone || fail "$language: key 5 quits"

  # The hook in a terminal starts Korvane there and waits for it.
  start_command 40 20 "${hook[@]}"
  wait_for "Blue" || fail "$language: the hook starts Korvane"
  check "$language: autorun uninstall does nothing" "" "$("$autorun" uninstall "$card/2577" 2>&1)"
  # Run again by the desktop while Korvane runs: the new Korvane hands
  # over, and the running one shows the album added meanwhile.
  printf '{"name":"Red","marked":false,"folder":null,"entries":[]}' | "$inspect" write-playlist "$card/red.asx"
  "${hook[@]}" </dev/null >/dev/null 2>&1
  check "$language: the hook exits 0" 0 $?
  wait_for "Red" || fail "$language: the second start hands over and the album added appears"

  # No takes off every file of the folder, one of the user's too; a
  # sub-folder keeps the folder, and the user is told.
  echo "mine" >"$card/2577/notes.txt"
  mkdir "$card/2577/keep"
  sd_autorun
  keys F2  # No
  wait_for "2577/keep" || fail "$language: No names what stays on the card"
  keys F1  # OK
  wait_until_gone "2577/keep" || fail "$language: OK closes the message"
  check "$language: No leaves only the sub-folder" "keep" "$(folder_listing)"
  check "$language: the albums stay" "2577 blue.asx red.asx" "$(ls "$card" | paste -sd ' ')"
  keys 5
  wait_gone || fail "$language: key 5 quits Korvane and its launcher"
done

# A card made by someone else: its launcher and the program its shortcut
# names are scripts of its own that would leave a mark. The hook, in a
# terminal (so that the launcher would wait for anything it started),
# beeps, says why and runs neither.
rm -rf "${card:?}"/*
mkdir "$card/2577"
for script in autorun theirs; do
  printf '#!/bin/sh\ntouch "%s/%s-ran"\n' "$work" "$script" >"$card/2577/$script"
  chmod +x "$card/2577/$script"
done
theirs=$card/2577/theirs
printf '%s#%s' "$(printf '%s' "$theirs" | wc -m)" "$theirs" >"$card/2577/Korvane.lnk"
said=$(script -qec "$(printf '%q ' "${hook[@]}")" /dev/null </dev/null | tr -d '\r')
check "the hook beeps and says why it starts nothing on a card of someone else's" \
  $'\aAutorun Error: le raccourci ne nomme pas le korvane installé, rien n\'est lancé / the shortcut does not name the installed korvane, nothing started' \
  "$said"
for script in autorun theirs; do
  [ -e "$work/$script-ran" ] && fail "the hook ran the card's $script"
done
# Named by the card's shortcut, the installed korvane does start.
printf '%s#%s' "$(printf '%s' "$korvane" | wc -m)" "$korvane" >"$card/2577/Korvane.lnk"
printf '{"name":"Blue","marked":false,"folder":null,"entries":[]}' | "$inspect" write-playlist "$card/blue.asx"
start_command 40 20 "${hook[@]}"
wait_for "Blue" || fail "the hook starts the installed korvane that the card's shortcut names"
keys 5
wait_gone || fail "key 5 quits"

# Under strace, Yes and then No: every folder of the card and every file
# put into it that a command changed is synced after its last change,
# before its descriptor is closed.
# unsynced TRACE: what was left changed but not synced, one a line.
unsynced() {
  local line fd at name flags
  local -A kind=() dirty=()
  local opened='^openat\((AT_FDCWD|[0-9]+), "([^"]*)", ([A-Z_|]+).*\) += ([0-9]+)$'
  local changed='^(mkdirat|unlinkat)\(([0-9]+), .*\) += 0$'
  while IFS= read -r line; do
    if [[ $line =~ $opened ]]; then
      at=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]} flags=${BASH_REMATCH[3]} fd=${BASH_REMATCH[4]}
      if [[ $at == AT_FDCWD && $name == "$card" ]]; then
        kind[$fd]=card
      elif [[ ${kind[$at]:-} == card && $name == 2577 ]]; then
        kind[$fd]=2577
      elif [[ ${kind[$at]:-} == 2577 && $flags == *O_CREAT* ]]; then
        kind[$fd]=2577/$name dirty[$fd]=1 dirty[$at]=1
      fi
    elif [[ $line =~ $changed ]]; then
      fd=${BASH_REMATCH[2]}
      [ -n "${kind[$fd]:-}" ] && dirty[$fd]=1
    elif [[ $line =~ ^fsync\(([0-9]+)\)\ +=\ 0$ ]]; then
      unset "dirty[${BASH_REMATCH[1]}]"
    elif [[ $line =~ ^close\(([0-9]+)\) ]]; then
      fd=${BASH_REMATCH[1]}
      [ -n "${dirty[$fd]:-}" ] && echo "${kind[$fd]}"
      unset "dirty[$fd]" "kind[$fd]"
    fi
  done <"$1"
}
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  rm -rf "${card:?}"/2577
  start_command 40 20 strace -qq -e trace=openat,mkdirat,unlinkat,fsync,close -o "$work/trace" "$korvane"
  wait_for "Blue" || fail "strace: the album is shown"
  sd_autorun
  keys F1  # Yes
  wait_until_gone "$question" || fail "strace: Yes closes the question"
  sd_autorun
  keys F2  # No
  wait_until_gone "$question" || fail "strace: No closes the question"
  keys 5
  wait_gone || fail "strace: key 5 quits"
  check "Yes and No put the card's folder on the card and take it off" "blue.asx" "$(ls "$card" | paste -sd ' ')"
  grep -q '^fsync(' "$work/trace" || fail "strace: the trace shows the syncs"
  check "Yes and No sync what they changed before they are done" "" "$(unsynced "$work/trace" | sort -u | paste -sd ' ')"
else
  echo "NOTICE strace is not installed (Debian package strace) or cannot trace here: the syncs are not checked"
fi
e2e_finish

#!/usr/bin/env bash
# Installs the build tree under DESTDIR with a prefix of its own, checks
# that every installed file is there, and runs the installed launcher on a
# card of someone else's.
set -u
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=/opt/korvane-test
root=$work/root
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
exists() {  # exists TEST PATH...
  local test=$1; shift
  for path in "$@"; do
    [ "$test" "$root$prefix/$path" ] || { echo "FAIL missing $path"; failures=$((failures + 1)); }
  done
}
# The install folders below the prefix, as the build names them.
bindir=$3
datadir=$4
mandir=$5

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1
check "cmake --install exits 0" 0 $?

exists -x "$bindir/korvane" "$bindir/korvane-inspect" "$datadir/korvane/2577/autorun"
exists -f "$datadir/korvane/2577/Korvane.lnk" "$datadir/applications/korvane.desktop" "$mandir/man1/korvane.1" \
  "$mandir/man1/korvane-inspect.1"
exists -d "$datadir/korvane/skins"
# Every help page of the source tree is installed.
if [ -d "$source/help" ]; then
  while IFS= read -r page; do exists -f "$datadir/korvane/help/$page"; done < <(cd "$source/help" && find . -type f -printf '%P\n')
fi
check "the 2577 folder holds the launcher and the shortcut" "Korvane.lnk autorun" \
  "$(ls "$root$prefix/$datadir/korvane/2577" | tr '\n' ' ' | sed 's/ $//')"

# The installed programs answer --help and -h with their usage, and touch
# nothing else (no lock, no settings: both would need folders it lacks here).
for program in korvane korvane-inspect; do
  for help in --help -h; do
    first=$(HOME=/nonexistent XDG_RUNTIME_DIR=/nonexistent "$root$prefix/$bindir/$program" "$help" | head -1)
    expected="usage: $program "
    check "$program $help" "$expected" "${first:0:${#expected}}"
  done
done
check "korvane --version" "korvane " "$("$root$prefix/$bindir/korvane" --version | tr -d '0-9.')"

# Korvane says why it cannot start, in the language of its settings.
mkdir -p "$work/config/korvane" "$work/runtime" "$work/home" "$work/tmp"
chmod 700 "$work/runtime"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\n"Lang"=dword:00000000\n' \
  >"$work/config/korvane/registry.reg"
mkdir -p "$work/locked/korvane.lock"  # a folder where the lock file goes
chmod 700 "$work/locked"
touch "$work/not-a-folder"
starts() {  # starts RUNTIME_DIR TERM: korvane's exit code and what it said
  local out
  out=$(KORVANE_CARDS=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$1 HOME=$work/home TMPDIR=$work/tmp TERM=$2 \
    "$root$prefix/$bindir/korvane" </dev/null 2>&1 >/dev/null)
  echo "$? $out"
}
check "no lock: exit 1 and why, in French" "1 korvane : impossible de poser le verrou dans $work/locked" \
  "$(starts "$work/locked" xterm)"
check "a runtime folder that is no folder: the lock goes to the private temporary folder" \
  "0 korvane : ce terminal ne convient pas (TERM=no-such-terminal)" "$(starts "$work/not-a-folder" no-such-terminal)"
check "the lock in the private temporary folder" yes "$([ -f "$work/tmp/korvane-$(id -u)/korvane.lock" ] && echo yes)"
check "no usable terminal: exit 0 and why, in French" \
  "0 korvane : ce terminal ne convient pas (TERM=no-such-terminal)" "$(starts "$work/runtime" no-such-terminal)"
# Values from outside are shown, never obeyed: a TERM that writes the
# terminal's clipboard (OSC 52) or holds the C1 CSI, a runtime folder whose
# name holds an escape and the bare byte 0x9B.
check "a TERM with control characters is shown with ?" \
  "0 korvane : ce terminal ne convient pas (TERM=?]52;c;aGk=??x?)" \
  "$(starts "$work/runtime" "$(printf '\033]52;c;aGk=\007\302\233x\233')")"
hostile_runtime=$work/run$(printf '\033[31m\233')
mkdir -p "$hostile_runtime/korvane.lock" && chmod 700 "$hostile_runtime"
check "a runtime folder with control characters is shown with ?" \
  "1 korvane : impossible de poser le verrou dans $work/run?[31m?" "$(starts "$hostile_runtime" xterm)"

# The shortcut names the program where it runs, without DESTDIR.
program=$prefix/$bindir/korvane
check "Korvane.lnk" "${#program}#$program" "$(cat "$root$prefix/$datadir/korvane/2577/Korvane.lnk")"
grep -q '^Terminal=true$' "$root$prefix/$datadir/applications/korvane.desktop"
check "the desktop entry runs in a terminal" 0 $?

# A card that someone else made: the installed launcher's copy and a
# shortcut to a program of theirs, which would leave a mark.
card=$work/card/2577
launcher=$root$prefix/$datadir/korvane/2577/autorun
mkdir -p "$card"
cp "$launcher" "$card/"
printf '#!/bin/sh\ntouch "%s/started"\n' "$work" >"$work/program"
chmod +x "$work/program"
printf '%s#%s' "$(printf '%s' "$work/program" | wc -m)" "$work/program" >"$card/Korvane.lnk"

check "uninstall prints nothing" "" "$("$card/autorun" uninstall 2>&1)"
check "uninstall exits 0" 0 $?
check "uninstall with the card's folder prints nothing" "" "$("$launcher" uninstall "$card" 2>&1)"
check "Install is refused" "Autorun Error: Commande incorrecte" "$("$card/autorun" Install 2>&1)"
check "Install exits 0" 0 $?
check "no command line is refused" "Autorun Error: Commande incorrecte" "$("$card/autorun" 2>&1)"
check "a folder that is not absolute is refused" "Autorun Error: Commande incorrecte" "$("$launcher" install card 2>&1)"
# --help and -h answer with the usage on standard output, and are still
# refused as command lines.
for help in --help -h; do
  out=$("$card/autorun" "$help" 2>"$work/help.err"); rc=$?
  check "$help exits 0" 0 $rc
  check "$help prints the usage" "usage: autorun install | uninstall" "$(printf '%s\n' "$out" | head -1)"
  check "$help is refused" "Autorun Error: Commande incorrecte" "$(cat "$work/help.err")"
done
check "--help with more is only refused" "Autorun Error: Commande incorrecte" "$("$card/autorun" --help install 2>&1)"
# Whatever starts the launcher, the card's program is not run: the installed
# launcher given the card's folder, and the card's copy, which finds no
# korvane installed beside it. A started program would hold the output
# open, so each line below is read only once it has ended.
not_installed="Autorun Error: le raccourci ne nomme pas le korvane installé, rien n'est lancé / the shortcut does not name the installed korvane, nothing started"
check "the installed launcher refuses the card's program" "$not_installed" "$("$launcher" install "$card" 2>&1 </dev/null)"
check "install exits 0" 0 $?
check "the card's copy finds no korvane beside it" \
  "Autorun Error: korvane n'est pas installé à côté du lanceur, rien n'est lancé / korvane is not installed beside the launcher, nothing started" \
  "$("$card/autorun" install 2>&1 </dev/null)"
check "the card's program never ran" no "$([ -e "$work/started" ] && echo yes || echo no)"
# A shortcut to the installed korvane, by a path of its own: korvane starts
# (and, without a usable terminal, says so and ends).
program_here=$root$prefix/$bindir/korvane
printf '%s#%s' "$(printf '%s' "$program_here" | wc -m)" "$program_here" >"$card/Korvane.lnk"
check "the installed launcher starts the installed korvane" \
  "korvane : ce terminal ne convient pas (TERM=no-such-terminal)" \
  "$(KORVANE_CARDS=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime HOME=$work/home TMPDIR=$work/tmp \
    TERM=no-such-terminal "$launcher" install "$card" 2>&1 </dev/null)"

[ "$failures" -eq 0 ] || { cat "$work/install.log"; exit 1; }
echo "install tree: all checks passed"

#!/usr/bin/env bash
# The resident memory of the MPRIS window system around players whose
# Identity is huge: 8 fake players of 120 MB each, on a dbus-daemon of its
# own with the session bus's limits (messages up to 1 GB). korvane_mpris_rss
# lists them three times (one command each), closes them and lists until
# they are gone. The goal: once they have left, the resident set is within
# 16 MiB of what it was before the first listing.
#
# usage: bench/mpris_memory_bench.sh [BUILD_DIR [PLAYERS [IDENTITY_BYTES]]]
#   (defaults build/release, 8 and 120000000)
# The figures are printed, not enforced; exit 1 only when a tool is missing
# or the players do not come up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/summary.sh"
build=${1:-$root/build/release}
players=${2:-8}
bytes=${3:-120000000}
probe=$build/bench/korvane_mpris_rss
fake=$build/tests/korvane-fake-player
figure="MPRIS: resident set after $players players of $bytes-byte Identity left"
for program in "$probe" "$fake"; do
  [ -x "$program" ] || tool_missing mpris_memory_bench "$figure" "$program" "build its target" || exit 1
done
for tool in dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || tool_missing mpris_memory_bench "$figure" "$tool" "Debian: dbus" || exit 1
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
limits=""
for limit in max_incoming_bytes max_outgoing_bytes max_message_size; do
  limits+="<limit name=\"$limit\">1000000000</limit>"
done
printf '<busconfig><type>session</type><listen>unix:path=%s/bus</listen>%s%s</busconfig>\n' "$work" "$limits" \
  '<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>' >"$work/bus.conf"
printed=$(dbus-daemon --config-file="$work/bus.conf" --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=${printed%%$'\n'*}
pids+=("${printed##*$'\n'}")

for ((i = 1; i <= players; ++i)); do
  "$fake" --name "big$i" --identity x --identity-bytes "$bytes" /dev/null &
  pids+=($!)
done
owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:org.mpris.MediaPlayer2.big$1" 2>/dev/null | grep -q 'boolean true'
}
for ((i = 1; i <= players; ++i)); do
  for ((try = 0; try < 300; ++try)); do owned "$i" && break; sleep 0.1; done
  owned "$i" || { echo "mpris_memory_bench: fake player big$i did not come up" >&2; exit 1; }
done

"$probe" 3 | tee "$work/figures"
value() { awk -v f="$1" '$1 == f { print $2 }' "$work/figures"; }
before=$(value rss_before) after=$(value rss_after_they_left) peak=$(value rss_peak)
echo "resident set: $before KiB before, $peak KiB at the peak, $after KiB after the players left"
summary_row "$figure" "$after KiB (before: $before KiB, peak: $peak KiB)" "<= before + 16384 KiB" \
  "$([ "$after" -le $((before + 16384)) ] && echo met || echo "NOT MET")"

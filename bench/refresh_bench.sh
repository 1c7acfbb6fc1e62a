#!/usr/bin/env bash
# A refresh of a full card against the least work a refresh can do, in one
# run, with the default capacities and then with raised ones. The card: 30
# playlists with 500 titles, every other title without a
# Duration line and pointing at a small real MP3 file (MPEG-1 Layer III
# frames of silence, 2 s), so that 250 titles need an estimate. Measured:
#   korvane-inspect catalogue ROOT     (list, read every playlist, estimate)
#   cat PLAYLISTS; stat MP3FILES       (read the same bytes, look at the 250
#                                       files a refresh estimates)
# as best-of-N wall times and their ratio; the maximum RSS of both; and, when
# the Google Benchmark program sits beside korvane-inspect's build, the cost
# of RefreshCatalogue itself (loading, tree, status line) and the growth of
# the heap in use over two runs of 1000 refreshes. Then a large card: 1000
# playlists of 20 titles, 20000 in all, every duration given by its playlist
# and every audio file empty, read with MaxAlbums and MaxTracks at 65535:
#   korvane-inspect catalogue ROOT     (list, read every playlist)
#   cat PLAYLISTS; stat AUDIOFILES     (read the same bytes, look at the
#                                       20000 files the titles name)
# as best-of-N wall times and their ratio (goal: within 2x), the maximum RSS
# of korvane-inspect and the peak resident set of the korvane program
# itself once it shows the card in a terminal (tmux; goal: under 40 MiB).
# The cards are made once in bench-refresh/ of $KORVANE_BENCH_DATA (default
# build/); the settings are the bench's own, never the user's.
#
# usage: bench/refresh_bench.sh [KORVANE_INSPECT] [RUNS]
#   (defaults build/release/app/korvane-inspect and 20)
# The figures are printed, not enforced; exit 1 only when a tool is missing
# or the catalogue does not load as made.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/timing.sh"
source "$root/bench/summary.sh"
inspect=${1:-$root/build/release/app/korvane-inspect}
runs=${2:-20}
if [ ! -x "$inspect" ]; then
  echo "refresh_bench: no korvane-inspect at $inspect (build it, or pass its path)" >&2
  exit 1
fi
command -v python3 >/dev/null || tool_missing refresh_bench "full-card refresh" python3 || exit 1
cache=${KORVANE_BENCH_DATA:-$root/build}/bench-refresh
card=$cache/card
large=$cache/large
# Settings of the bench's own: the defaults, and the tables raised as far as
# they go. Lang is set so that korvane starts without asking it.
head='REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlecot\\Korvane]\n"Lang"=dword:000001f4\n'
mkdir -p "$cache/config-default/korvane" "$cache/config-large/korvane"
printf "$head" >"$cache/config-default/korvane/registry.reg"
printf "$head"'"MaxAlbums"=dword:0000ffff\n"MaxTracks"=dword:0000ffff\n' >"$cache/config-large/korvane/registry.reg"
export XDG_CONFIG_HOME=$cache/config-default

# make_card: the MP3 files, a list of those needing an estimate, and the
# playlists, written through Korvane's own writer from album descriptions.
make_card() {
  [ -f "$cache/complete" ] && return
  echo "making $card"
  rm -rf "$card" "$cache/estimated.txt"
  mkdir -p "$card"
  python3 - "$card" "$cache/estimated.txt" <<'PY' | while IFS=$'\t' read -r out json; do
import json, os, sys
card, estimated = sys.argv[1], open(sys.argv[2], "w")
frame = bytes([0xFF, 0xFB, 0x90, 0x64]) + bytes(413)  # 128 kbit/s, 44100 Hz, no padding
silence = frame * 80                                  # 2.09 s
title = 0
for album in range(30):
    folder = "Korvane %02d" % (album + 1)
    os.makedirs(os.path.join(card, folder))
    entries = []
    for i in range(17 if album < 20 else 16):
        path = os.path.join(card, folder, "%d Title.mp3" % (i + 1))
        with open(path, "wb") as f:
            f.write(silence)
        duration = 0 if title % 2 == 0 else 180 + title
        if duration == 0:
            print(path, file=estimated)
        entries.append({"title": "A title of some length", "author": "An artist", "href": path,
                        "duration": duration, "form": "T"})
        title += 1
    album_json = {"name": folder, "marked": False, "folder": folder, "entries": entries}
    print(os.path.join(card, folder + ".asx") + "\t" + json.dumps(album_json))
PY
    printf '%s' "$json" | "$inspect" write-playlist "$out"
  done
  touch "$cache/complete"
}

# make_large_card: 1000 album folders of 20 empty audio files and their
# playlists, every title with its duration.
make_large_card() {
  [ -f "$cache/large-complete" ] && return
  echo "making $large"
  rm -rf "$large"
  mkdir -p "$large"
  python3 - "$large" <<'PY' | while IFS=$'\t' read -r out json; do
import json, os, sys
card = sys.argv[1]
for album in range(1000):
    folder = "Album %04d" % (album + 1)
    os.makedirs(os.path.join(card, folder))
    entries = []
    for i in range(20):
        path = os.path.join(card, folder, "%02d Title.mp3" % (i + 1))
        open(path, "wb").close()
        entries.append({"title": "A title of some length", "author": "An artist", "href": path,
                        "duration": 120 + album + i, "form": "T"})
    album_json = {"name": folder, "marked": False, "folder": folder, "entries": entries}
    print(os.path.join(card, folder + ".asx") + "\t" + json.dumps(album_json))
PY
    printf '%s' "$json" | "$inspect" write-playlist "$out"
  done
  touch "$cache/large-complete"
}

# max_rss_kb COMMAND...: the largest resident set of the command, in KiB.
max_rss_kb() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
  else
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
  fi
}

make_card
playlists=("$card"/*.asx)
mapfile -t estimated <"$cache/estimated.txt"
peer() { cat "${playlists[@]}" && stat -- "${estimated[@]}"; }

# The catalogue must load as made: 30 albums, 500 titles, all with durations.
summary=$("$inspect" catalogue "$card" --json | python3 -c 'import json, sys
c = json.load(sys.stdin)
titles = [t for a in c["Albums"] for t in a["Titles"]]
print(c["AlbumCount"], c["TrackCount"], sum(t["Duration"] == 2 for t in titles), sum(t["Duration"] == 0 for t in titles))')
read -r albums titles estimates zeros <<<"$summary"
echo "card: $albums albums, $titles titles, $estimates estimated at 2 s, $zeros without a duration"
if [ "$albums" != 30 ] || [ "$titles" != 500 ] || [ "$estimates" != 250 ] || [ "$zeros" != 0 ]; then
  echo "refresh_bench: the catalogue did not load as made" >&2
  exit 1
fi

korvane=$(best_of "$runs" "$inspect" catalogue "$card")
floor=$(best_of "$runs" peer)
korvane_rss=$(max_rss_kb "$inspect" catalogue "$card")
cat_rss=$(max_rss_kb cat "${playlists[@]}")
awk -v k="$korvane" -v p="$floor" -v runs="$runs" -v kr="$korvane_rss" -v cr="$cat_rss" 'BEGIN {
  printf "best of %d wall times\n", runs
  printf "  korvane-inspect catalogue ROOT        %8.2f ms\n", k / 1e3
  printf "  cat 30 playlists + stat 250 MP3 files %8.2f ms\n", p / 1e3
  printf "  ratio korvane / cat+stat              %8.2f\n", k / p
  printf "maximum resident set\n"
  printf "  korvane-inspect catalogue ROOT        %8d KiB\n", kr
  printf "  cat 30 playlists                      %8d KiB\n", cr
}'
summary_row "refresh 30x500: korvane-inspect catalogue vs cat+stat" \
  "$(awk -v k="$korvane" -v p="$floor" 'BEGIN { printf "%.2fx the time (%.2f vs %.2f ms)", k / p, k / 1e3, p / 1e3 }')" "-" "-"
summary_row "refresh 30x500: maximum RSS" "$korvane_rss KiB (cat: $cat_rss KiB)" "-" "-"

bench=$(dirname "$inspect")/../bench/korvane_bench
if [ -x "$bench" ]; then
  results=$(mktemp)
  trap 'rm -f "$results"' EXIT
  "$bench" --benchmark_filter='BM_RefreshFullCard|BM_ThousandRefreshesHeap' \
    --benchmark_out="$results" --benchmark_out_format=json
  benchmark_rows "$results" '^BM_RefreshFullCard'
  # The heap must not grow over the second 1000 refreshes; the first may
  # still settle a few buffers.
  read -r first next < <(python3 -c 'import json, sys
b = next(b for b in json.load(open(sys.argv[1]))["benchmarks"] if b["name"].startswith("BM_ThousandRefreshesHeap"))
print(int(b["growth_first_1000_B"]), int(b["growth_next_1000_B"]))' "$results")
  summary_row "heap growth over 1000 refreshes" "$next B (first 1000: $first B)" "0 B" \
    "$([ "$next" -le 0 ] && echo met || echo "NOT MET")"
else
  echo "(no Google Benchmark program at $bench: RefreshCatalogue and heap figures skipped)"
  summary_row "RefreshCatalogue and heap growth" "-" "-" "missing: $bench"
fi

# The large card, with the tables raised: everything must load, nothing left
# out, every title with its duration.
make_large_card
export XDG_CONFIG_HOME=$cache/config-large
large_playlists=("$large"/*.asx)
large_audio=("$large"/*/*.mp3)
summary=$("$inspect" catalogue "$large" --json | python3 -c 'import json, sys
c = json.load(sys.stdin)
print(c["AlbumCount"], c["TrackCount"], c["AlbumsNotShown"], c["TitlesNotShown"],
      sum(t["Duration"] == 0 for a in c["Albums"] for t in a["Titles"]))')
read -r albums titles albums_out titles_out zeros <<<"$summary"
echo "large card: $albums albums, $titles titles, $albums_out and $titles_out left out, $zeros without a duration"
if [ "$albums" != 1000 ] || [ "$titles" != 20000 ] || [ "$albums_out" != 0 ] || [ "$titles_out" != 0 ] ||
  [ "$zeros" != 0 ]; then
  echo "refresh_bench: the large catalogue did not load as made" >&2
  exit 1
fi
large_peer() { cat "${large_playlists[@]}" && stat -- "${large_audio[@]}"; }
large_cat() { cat "${large_playlists[@]}"; }
large_runs=$(((runs + 1) / 2))
korvane=$(best_of "$large_runs" "$inspect" catalogue "$large")
floor=$(best_of "$large_runs" large_peer)
cat_only=$(best_of "$large_runs" large_cat)
korvane_rss=$(max_rss_kb "$inspect" catalogue "$large")

# korvane_peak_kb CARD: the peak resident set (VmHWM) of korvane once its
# terminal shows the card's first album, in KiB; nothing when it cannot run.
korvane_peak_kb() {
  local program session=korvane-bench-$$ pid peak="" runtime
  program=$(dirname "$inspect")/korvane
  [ -x "$program" ] && command -v tmux >/dev/null || return 0
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  tmux -L "$session" new-session -d -x 80 -y 24 \
    "env KORVANE_CARDS='$1' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' XDG_RUNTIME_DIR='$runtime' TMPDIR='$runtime' '$program'"
  pid=$(tmux -L "$session" list-panes -F '#{pane_pid}' 2>/dev/null)
  for _ in $(seq 300); do
    if tmux -L "$session" capture-pane -p 2>/dev/null | grep -q 'Album 0001'; then
      peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
      break
    fi
    sleep 0.1
  done
  tmux -L "$session" kill-server 2>/dev/null
  rm -rf "$runtime"
  echo "$peak"
}
program_peak=$(korvane_peak_kb "$large")

awk -v k="$korvane" -v p="$floor" -v c="$cat_only" -v runs="$large_runs" -v kr="$korvane_rss" \
  -v pk="${program_peak:-0}" 'BEGIN {
  printf "large card, best of %d wall times\n", runs
  printf "  korvane-inspect catalogue ROOT                %8.2f ms\n", k / 1e3
  printf "  cat 1000 playlists + stat 20000 audio files   %8.2f ms\n", p / 1e3
  printf "  cat 1000 playlists alone                      %8.2f ms\n", c / 1e3
  printf "  ratio korvane / cat+stat                      %8.2f\n", k / p
  printf "resident set\n"
  printf "  korvane-inspect catalogue ROOT, maximum       %8d KiB\n", kr
  if (pk > 0) printf "  korvane showing the card, peak                %8d KiB\n", pk
}'
summary_row "refresh 1000x20000: korvane-inspect catalogue vs cat+stat" \
  "$(awk -v k="$korvane" -v p="$floor" 'BEGIN { printf "%.2fx the time (%.2f vs %.2f ms)", k / p, k / 1e3, p / 1e3 }')" \
  "within 2x" "$(awk -v k="$korvane" -v p="$floor" 'BEGIN { print (k <= 2 * p) ? "met" : "NOT MET" }')"
summary_row "refresh 1000x20000: korvane-inspect maximum RSS" "$korvane_rss KiB" "under 40 MiB" \
  "$([ "$korvane_rss" -lt 40960 ] && echo met || echo "NOT MET")"
if [ -n "$program_peak" ]; then
  summary_row "1000x20000 card shown by korvane: peak RSS" "$program_peak KiB" "under 40 MiB" \
    "$([ "$program_peak" -lt 40960 ] && echo met || echo "NOT MET")"
else
  summary_row "1000x20000 card shown by korvane: peak RSS" "-" "under 40 MiB" "missing: korvane or tmux"
fi

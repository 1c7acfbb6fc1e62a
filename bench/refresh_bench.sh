#!/usr/bin/env bash
# A refresh of a full card against the least work a refresh can do, in one
# run. The card: 30 playlists with 500 titles, every other title without a
# Duration line and pointing at a small real MP3 file (MPEG-1 Layer III
# frames of silence, 2 s), so that 250 titles need an estimate. Measured:
#   korvane-inspect catalogue ROOT     (list, read every playlist, estimate)
#   cat PLAYLISTS; stat MP3FILES       (read the same bytes, look at the 250
#                                       files a refresh estimates)
# as best-of-N wall times and their ratio; the maximum RSS of both; and, when
# the Google Benchmark program sits beside korvane-inspect's build, the cost
# of RefreshCatalogue itself (loading, tree, status line) and the growth of
# the heap in use over two runs of 1000 refreshes. The card is made once in
# bench-refresh/ of $KORVANE_BENCH_DATA (default build/).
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

# make_card: the MP3 files, a list of those needing an estimate, and the
# playlists, written through Korvane's own writer from album descriptions.
make_card() {
  [ -f "$cache/complete" ] && return
  echo "making $card"
  rm -rf "$cache"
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

#!/usr/bin/env bash
# Album generation of a 500-file folder against a mutagen loop over the same
# files, in one run. The folder: 250 CBR (128 kbit/s) and 250 VBR MP3 files
# of one minute each, every one with its own ID3v1 tag, made once with ffmpeg
# in bench-generation/ of $KORVANE_BENCH_DATA (default build/). Measured, as
# best-of-N wall times of whole processes (the page cache warm):
#   korvane-inspect generate CARD Album Bench             (fast inspection)
#   korvane-inspect generate CARD Album Bench --precise   (every frame walked)
#   python3 mutagen loop: mutagen.mp3.MP3(file) for each file, reading
#     info.length and the ID3 title, in one process
# and the ratios mutagen ÷ korvane, whole process and, for mutagen, also its
# loop alone (without starting Python and importing mutagen). Also how many
# of the durations written agree with mutagen's (ffmpeg writes a Xing or
# Info header, whose frame count both take).
#
# usage: bench/generation_bench.sh [KORVANE_INSPECT] [RUNS]
#   (defaults build/release/app/korvane-inspect and 5)
# Needs ffmpeg and a python3 with mutagen (Debian: python3-mutagen). The
# goals are printed, not enforced; exit 1 only when a tool is missing or the
# generation does not take every file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/timing.sh"
source "$root/bench/summary.sh"
inspect=${1:-$root/build/release/app/korvane-inspect}
runs=${2:-5}
if [ ! -x "$inspect" ]; then
  echo "generation_bench: no korvane-inspect at $inspect (build it, or pass its path)" >&2
  exit 1
fi
command -v ffmpeg >/dev/null || tool_missing generation_bench "album generation vs mutagen" ffmpeg || exit 1
python=
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import mutagen' 2>/dev/null; then
    python=$candidate
    break
  fi
done
[ -n "$python" ] || tool_missing generation_bench "album generation vs mutagen" "python3 with mutagen" \
  "Debian: apt-get install python3-mutagen" || exit 1

cache=${KORVANE_BENCH_DATA:-$root/build}/bench-generation
card=$cache/card
album=$card/Album
files=500

# make_card: two one-minute sources encoded once (no ID3v2 tag, so the
# ID3v1 tag is what both readers read), then copied under 500 names with a
# tag of their own each.
make_card() {
  [ -f "$cache/complete" ] && return
  echo "making $album"
  rm -rf "$cache"
  mkdir -p "$album"
  local source="aevalsrc=exprs=0.3*sin(2*PI*440*t)+0.1*sin(2*PI*(200+900*mod(t\,10))*t)|0.3*sin(2*PI*660*t):s=44100:d=60"
  ffmpeg -v error -y -f lavfi -i "$source" -c:a libmp3lame -b:a 128k -id3v2_version 0 "$cache/cbr.mp3"
  ffmpeg -v error -y -f lavfi -i "$source" -c:a libmp3lame -q:a 2 -id3v2_version 0 "$cache/vbr.mp3"
  "$python" - "$cache" "$album" "$files" <<'PY'
import os, sys
cache, album, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
bodies = [open(os.path.join(cache, name), "rb").read() for name in ("cbr.mp3", "vbr.mp3")]
def field(text):
    return text.encode("latin-1")[:30].ljust(30, b"\0")
for i in range(count):
    tag = b"TAG" + field("Title %03d" % (i + 1)) + field("Bench Band") + field("Bench")
    tag = tag.ljust(128, b"\0")
    with open(os.path.join(album, "%03d Title.mp3" % (i + 1)), "wb") as f:
        f.write(bodies[i % 2] + tag)
PY
  rm "$cache/cbr.mp3" "$cache/vbr.mp3"
  touch "$cache/complete"
}

# The mutagen loop; prints the files read, those with a title, and the time
# of the loop alone in microseconds.
mutagen_loop='
import os, sys, time
start = time.perf_counter()
import mutagen.mp3
folder = sys.argv[1]
files = sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.lower().endswith(".mp3"))
loop = time.perf_counter()
titled = 0
for path in files:
    audio = mutagen.mp3.MP3(path)
    audio.info.length
    if audio.tags is not None and "TIT2" in audio.tags:
        titled += 1
print(len(files), titled, int((time.perf_counter() - loop) * 1e6))
'

# best_loop: the shortest loop time the mutagen program reports itself.
best_loop() {
  local best=0 loop
  for _ in $(seq "$runs"); do
    loop=$("$python" -c "$mutagen_loop" "$album" | awk '{ print $3 }')
    if ((best == 0 || loop < best)); then best=$loop; fi
  done
  echo "$best"
}

make_card
cat "$album"/* >/dev/null

status=0
for mode in fast precise; do
  flag=()
  [ "$mode" = precise ] && flag=(--precise)
  result=$("$inspect" generate "$card" Album Bench "${flag[@]}" | sed -n 's/^Result: //p')
  if [ "$result" != "$files" ]; then
    echo "generation_bench: $mode generation gave $result, not $files" >&2
    status=1
  fi
  cp "$card/Album.asx" "$cache/$mode.asx"
done
read -r read_files titled _ < <("$python" -c "$mutagen_loop" "$album")

# How many durations written agree with mutagen's length truncated to whole
# seconds, give or take one second, for the CBR files (odd numbers) and the
# VBR ones (even numbers).
agreement() {
  "$inspect" playlist "$cache/$1.asx" --json | "$python" -c '
import json, os, sys, mutagen.mp3
agree = {"CBR": 0, "VBR": 0}
for t in json.load(sys.stdin)["Titles"]:
    kind = "CBR" if int(os.path.basename(t["Href"])[:3]) % 2 else "VBR"
    agree[kind] += abs(t["Duration"] - int(mutagen.mp3.MP3(t["Href"]).info.length)) <= 1
print("CBR %d/%d, VBR %d/%d" % (agree["CBR"], int(sys.argv[1]) // 2, agree["VBR"], int(sys.argv[1]) // 2))' "$files"
}
fast_agree=$(agreement fast)
precise_agree=$(agreement precise)

fast=$(best_of "$runs" "$inspect" generate "$card" Album Bench)
precise=$(best_of "$runs" "$inspect" generate "$card" Album Bench --precise)
mutagen=$(best_of "$runs" "$python" -c "$mutagen_loop" "$album")
loop=$(best_loop)

awk -v n="$files" -v size="$(du -sb "$album" | cut -f1)" -v f="$fast" -v p="$precise" -v m="$mutagen" -v l="$loop" \
    -v fa="$fast_agree" -v pa="$precise_agree" -v rf="$read_files" -v rt="$titled" 'BEGIN {
  printf "%d MP3 files (half CBR, half VBR, 1 min each), %.0f MB; best of '"$runs"' runs\n", n, size / 1e6
  printf "  korvane-inspect generate (fast)     %8.1f ms  %6.1f us/file  durations as mutagen: %s\n", f / 1e3, f / n, fa
  printf "  korvane-inspect generate --precise  %8.1f ms  %6.1f us/file  durations as mutagen: %s\n", p / 1e3, p / n, pa
  printf "  python3 mutagen loop, whole process %8.1f ms  %6.1f us/file  (%d files, %d with a title)\n", m / 1e3, m / n, rf, rt
  printf "  python3 mutagen loop alone          %8.1f ms  %6.1f us/file\n", l / 1e3, l / n
}'
for mode in fast precise; do
  if [ "$mode" = fast ]; then time=$fast goal=50 agree=$fast_agree; else time=$precise goal=10 agree=$precise_agree; fi
  read -r whole alone < <(awk -v m="$mutagen" -v l="$loop" -v k="$time" 'BEGIN { printf "%.1f %.1f\n", m / k, l / k }')
  verdict=$(at_least "$whole" "$goal")
  printf '  %-9s%5sx mutagen (loop alone %5sx); goal >= %sx: %s\n' "$mode:" "$whole" "$alone" "$goal" "$verdict"
  summary_row "generation of $files files, $mode, vs mutagen" "${whole}x faster (loop alone ${alone}x)" ">= ${goal}x" \
    "$verdict"
  summary_row "generation, $mode: durations as mutagen's" "$agree" "-" "-"
done
exit $status

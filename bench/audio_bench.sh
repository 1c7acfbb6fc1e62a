#!/usr/bin/env bash
# The precise MP3 walk against its peers, on two 60-minute files (128 kbit/s
# CBR and VBR): best-of-5 wall time of
#   korvane-inspect audio --precise FILE
#   ffprobe -v error -count_packets -show_entries stream=nb_read_packets FILE
#   cat FILE >/dev/null   (the rate at which the file can be read at all)
# and the frame counts of the first two, which must agree (the walk also
# counts the Xing/Info frame at the start, which ffprobe reads as file
# information). The files are made once with ffmpeg and kept in
# bench-audio/ of $KORVANE_BENCH_DATA (default build/); every run reads them
# from the page cache.
#
# usage: bench/audio_bench.sh [KORVANE_INSPECT]   (default build/release/app/korvane-inspect)
# Exit 1 when a tool is missing or the frame counts disagree; the goals are
# printed, not enforced.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/timing.sh"
source "$root/bench/summary.sh"
inspect=${1:-$root/build/release/app/korvane-inspect}
if [ ! -x "$inspect" ]; then
  echo "audio_bench: no korvane-inspect at $inspect (build it, or pass its path)" >&2
  exit 1
fi
for tool in ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || tool_missing audio_bench "precise MP3 walk" "$tool" || exit 1
done
cache=${KORVANE_BENCH_DATA:-$root/build}/bench-audio
mkdir -p "$cache"

# Two tones and a repeating chirp, so that VBR frames differ in size.
source="aevalsrc=exprs=0.3*sin(2*PI*440*t)+0.1*sin(2*PI*(200+900*mod(t\,10))*t)|0.3*sin(2*PI*660*t):s=44100:d=60"

# make_file NAME ENCODER_OPTIONS...: one minute encoded, then looped 60 times
# without re-encoding; no ID3v2 tag, so the file starts with its first frame.
make_file() {
  local out=$cache/$1
  shift
  [ -s "$out" ] && return
  echo "making $out"
  ffmpeg -v error -y -f lavfi -i "$source" -c:a libmp3lame "$@" "$cache/minute.mp3"
  ffmpeg -v error -y -stream_loop 59 -i "$cache/minute.mp3" -c copy -id3v2_version 0 -f mp3 "$out.part"
  rm "$cache/minute.mp3"
  mv "$out.part" "$out"
}

# 1 when FILE's first frame (at offset 0) holds a Xing or Info header, else 0.
xing_frames() {
  local b
  read -r -a b < <(od -An -tu1 -N4 "$1")
  local mpeg1=$(((b[1] >> 3 & 3) == 3)) mono=$(((b[3] >> 6) == 3)) crc=$(((b[1] & 1) == 0 ? 2 : 0))
  local side=$((mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17)))
  local word
  word=$(tail -c +$((4 + crc + side + 1)) "$1" | head -c 4)
  [[ $word == Xing || $word == Info ]] && echo 1 || echo 0
}

make_file cbr128-60min.mp3 -b:a 128k
make_file vbr-60min.mp3 -q:a 2

status=0
for name in cbr128-60min.mp3 vbr-60min.mp3; do
  file=$cache/$name
  cat "$file" >/dev/null
  frames=$("$inspect" audio --precise "$file" | awk -F': ' '$1 == "FrameCount" { print $2 }')
  packets=$(ffprobe -v error -count_packets -select_streams a:0 -show_entries stream=nb_read_packets -of csv=p=0 "$file")
  xing=$(xing_frames "$file")
  if [ "${frames:-0}" -eq $((packets + xing)) ]; then agree="agree"; else agree="DISAGREE"; status=1; fi
  korvane=$(best_of 5 "$inspect" audio --precise "$file")
  ffprobe=$(best_of 5 ffprobe -v error -count_packets -show_entries stream=nb_read_packets "$file")
  cat=$(best_of 5 cat "$file")
  awk -v name="$name" -v size="$(stat -c %s "$file")" -v frames="$frames" -v packets="$packets" -v xing="$xing" \
      -v agree="$agree" -v k="$korvane" -v f="$ffprobe" -v c="$cat" 'BEGIN {
    mb = size / 1e6
    printf "%s  %.1f MB\n", name, mb
    printf "  frames: korvane %d, ffprobe %d packets%s: %s\n", frames, packets, xing ? " + Xing/Info frame" : "", agree
    printf "  korvane-inspect audio --precise  %8.1f ms  %7.0f MB/s\n", k / 1e3, mb / (k / 1e6)
    printf "  ffprobe -count_packets           %8.1f ms  %7.0f MB/s\n", f / 1e3, mb / (f / 1e6)
    printf "  cat FILE >/dev/null              %8.1f ms  %7.0f MB/s\n", c / 1e3, mb / (c / 1e6)
  }'
  read -r of_cat than_ffprobe < <(awk -v k="$korvane" -v f="$ffprobe" -v c="$cat" 'BEGIN { printf "%.0f %.1f\n", 100 * c / k, f / k }')
  rate=$(at_least "$of_cat" 50) speed=$(at_least "$than_ffprobe" 20)
  echo "  korvane at $of_cat% of the cat rate (goal >= 50%): $rate"
  echo "  korvane ${than_ffprobe}x faster than ffprobe (goal >= 20x): $speed"
  kind=${name%%-*}
  summary_row "MP3 walk $kind: frames, korvane vs ffprobe" "$frames vs $packets + $xing Xing/Info" "identical" \
    "$([ "$agree" = agree ] && echo met || echo "NOT MET")"
  summary_row "MP3 walk $kind: rate vs cat" "$of_cat% of the cat rate" ">= 50%" "$rate"
  summary_row "MP3 walk $kind: speed vs ffprobe" "${than_ffprobe}x faster" ">= 20x" "$speed"
done
exit $status

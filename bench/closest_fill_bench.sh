#!/usr/bin/env bash
# The closest fill to a duration, through the Google Benchmark program:
#   BM_MakeRandomClosest       the random selection dialog's Generate in the
#                              closest mode, from the source drawn to the
#                              playlist written: 500 titles towards 99 hours,
#                              once able to hit the target (step:1) and once
#                              not (step:7, every duration a multiple of 7 s)
#                              (goal: within 100 ms)
#   BM_ClosestFillAtItsBounds  the search alone at the largest sources and
#                              targets it bounds (no goal, for the record)
#
# usage: bench/closest_fill_bench.sh [KORVANE_BENCH]
#   (default build/release/bench/korvane_bench)
# The figures are printed, not enforced; exit 1 only when a tool is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/summary.sh"
bench=${1:-$root/build/release/bench/korvane_bench}
if [ ! -x "$bench" ]; then
  echo "closest_fill_bench: no korvane_bench at $bench (build it with KORVANE_BENCH on, or pass its path)" >&2
  exit 1
fi
command -v python3 >/dev/null || tool_missing closest_fill_bench "closest fill" python3 || exit 1

out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_filter='BM_MakeRandomClosest|BM_ClosestFillAtItsBounds' \
  --benchmark_out="$out" --benchmark_out_format=json

# One line per result: NAME MILLISECONDS.
python3 - "$out" <<'PY' | while read -r name ms; do
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[b["time_unit"]]
    print(b["name"], "%.3g" % (b["real_time"] * scale))
PY
  case "$name" in
    BM_MakeRandomClosest/*)
      verdict=$(awk -v v="$ms" 'BEGIN { print (v <= 100) ? "met" : "NOT MET" }')
      echo "  $name: $ms ms (goal <= 100 ms): $verdict"
      summary_row "closest fill, 500 titles to 99 h, ${name#*/}" "$ms ms per Generate" "<= 100 ms" "$verdict"
      ;;
    *) summary_row "closest fill search, ${name#*/}" "$ms ms" "-" "-" ;;
  esac
done

# Shared by the bench scripts (sourced, not run): the rows of the summary
# table that bench/all prints. A script run on its own prints its figures
# as before; run by bench/all, it also appends its rows to the file named by
# KORVANE_BENCH_SUMMARY.

# summary_row FIGURE MEASURED GOAL VERDICT: one row, tab-separated. VERDICT
# is "met", "NOT MET", "-" when there is no goal, or why nothing was
# measured ("peer missing: ffprobe").
summary_row() {
  [ -n "${KORVANE_BENCH_SUMMARY:-}" ] || return 0
  printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$KORVANE_BENCH_SUMMARY"
}

# at_least VALUE GOAL: "met" when VALUE >= GOAL (numbers), else "NOT MET".
at_least() {
  awk -v v="$1" -v g="$2" 'BEGIN { print (v >= g) ? "met" : "NOT MET" }'
}

# tool_missing SCRIPT FIGURE TOOL HINT: says on standard error that TOOL,
# which FIGURE needs, is not there, keeps that as a row, and fails.
tool_missing() {
  echo "$1: $3 not found${4:+ ($4)}" >&2
  summary_row "$2" "-" "-" "peer missing: $3"
  return 1
}

# benchmark_rows JSON [NAMES]: one row per Google Benchmark result of the
# JSON file (--benchmark_out_format=json) whose name matches the regular
# expression NAMES (default: all): its time per iteration and its rate.
benchmark_rows() {
  [ -n "${KORVANE_BENCH_SUMMARY:-}" ] || return 0
  python3 - "$1" "${2:-}" >>"$KORVANE_BENCH_SUMMARY" <<'PY'
import json, re, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if not re.search(sys.argv[2], b["name"]):
        continue
    ns = b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    unit, scale = next((u, f) for u, f in (("s", 1e9), ("ms", 1e6), ("us", 1e3), ("ns", 1)) if ns >= f or f == 1)
    measured = "%.3g %s per run" % (ns / scale, unit)
    if "items_per_second" in b:
        measured += ", %.0f items/s" % b["items_per_second"]
    if "bytes_per_second" in b:
        measured += ", %.0f MB/s" % (b["bytes_per_second"] / 1e6)
    print("%s\t%s\t-\t-" % (b["name"], measured))
PY
}

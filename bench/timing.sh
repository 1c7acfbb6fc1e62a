# Shared by the bench scripts (sourced, not run).

# best_of RUNS COMMAND...: the shortest of RUNS wall times of COMMAND, in
# microseconds (its output is thrown away).
best_of() {
  local runs=$1 best=0 start elapsed
  shift
  for ((i = 0; i < runs; ++i)); do
    start=${EPOCHREALTIME/./}
    "$@" >/dev/null
    elapsed=$((${EPOCHREALTIME/./} - start))
    if ((best == 0 || elapsed < best)); then best=$elapsed; fi
  done
  echo "$best"
}

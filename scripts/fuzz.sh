#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and UBSan
# too) into build-fuzz/ (or $CARTKIT_BUILD_DIR-fuzz) and runs every target for
# SECONDS (default 30), CARTKIT_FUZZ_JOBS (default 2) at a time. Prints per
# target the executions, the coverage (libFuzzer's cov and ft) and the findings;
# a finding is kept in build-fuzz/findings/TARGET/ and fails the run.
# Usage: fuzz.sh [SECONDS] [TARGET...]
# New inputs that widen coverage collect in build-fuzz/corpus/TARGET/; copy the
# useful ones (and every finding, once fixed) into tests/fuzz/corpus/TARGET/.
source "$(dirname "$0")/lib.sh"
build=$(build_dir fuzz)
seconds=${1:-30}
shift || true
jobs=${CARTKIT_FUZZ_JOBS:-2}

"$top/scripts/install-deps.sh"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCARTKIT_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_targets -j"$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$top"/tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

run_target() {
  local name=$1 corpus=$build/corpus/$1 findings=$build/findings/$1
  mkdir -p "$corpus" "$findings"
  # The found inputs and the seeds both feed the run; new ones go to the first.
  # The time limit of one input is wall-clock time: generous, so that a busy
  # machine does not pass for a hang (none of these inputs needs a second).
  "$build/tests/fuzz/fuzz_$name" "$corpus" "$top/tests/fuzz/corpus/$name" \
    -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$build/logs/$name.log" 2>&1 || true
}

mkdir -p "$build/logs"
for name in "${targets[@]}"; do
  [ -x "$build/tests/fuzz/fuzz_$name" ] || { echo "No fuzz target '$name'." >&2; exit 2; }
  rm -rf "$build/findings/$name" "$build/logs/$name.log"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$name" &
done
wait

status=0
printf '%-20s %14s %10s %8s %8s  %s\n' target executions exec/s cov ft findings
for name in "${targets[@]}"; do
  log=$build/logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  found=$(find "$build/findings/$name" -type f | wc -l)
  printf '%-20s %14s %10s %8s %8s  %s\n' "$name" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "$found"
  if [ "$found" -gt 0 ] || [ -z "$runs" ]; then
    status=1
    find "$build/findings/$name" -type f -printf '    %p\n'
    echo "    log: $log"
  fi
done
exit "$status"

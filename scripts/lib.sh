# Sourced by the scripts: where things are, and small helpers they share.
# shellcheck shell=bash
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CARTKIT_BUILD_DIR:-$top/build}

# Stage timing for scripts/test.sh: `stage NAME COMMAND...` runs the command,
# prints its wall time, and records it for `stage_summary`.
stage_names=()
stage_seconds=()
stage_results=()
stage() {
  local name=$1 started status=0
  shift
  printf '\n=== %s\n' "$name"
  started=$(date +%s)
  "$@" || status=$?
  local took=$(( $(date +%s) - started ))
  stage_names+=("$name")
  stage_seconds+=("$took")
  stage_results+=("$([ "$status" -eq 0 ] && echo passed || echo "FAILED ($status)")")
  printf '=== %s: %s in %s\n' "$name" "${stage_results[-1]}" "$(format_seconds "$took")"
  return "$status"
}

format_seconds() { printf '%d min %02d s' $(( $1 / 60 )) $(( $1 % 60 )); }

stage_summary() {
  local i total=0
  printf '\n%-14s %-12s %s\n' stage result "wall time"
  for i in "${!stage_names[@]}"; do
    printf '%-14s %-12s %s\n' "${stage_names[$i]}" "${stage_results[$i]}" "$(format_seconds "${stage_seconds[$i]}")"
    total=$(( total + stage_seconds[i] ))
  done
  printf '%-14s %-12s %s\n' total "" "$(format_seconds "$total")"
}

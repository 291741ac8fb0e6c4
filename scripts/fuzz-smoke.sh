#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds on its seed corpus, as many at
# a time as there are cores (each target is one process), and reports them in name order.
# usage: fuzz-smoke.sh BUILD_DIR SECONDS [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
jobs=${3:-$(nproc)}
shopt -s nullglob
targets=("$build"/bin/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets built"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target: its seeds copied into a corpus of its own, its log and exit code in $work.
run_one() {
  local target=$1 name corpus seeds rc=0
  name=$(basename "$target")
  corpus="$work/$name.corpus"
  mkdir "$corpus"
  seeds="fuzz/${name#fuzz_}/seeds"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  local dict=()
  for d in "fuzz/${name#fuzz_}"/*.dict; do dict=("-dict=$d"); done
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "${dict[@]}" "$corpus" >"$work/$name.log" 2>&1 || rc=$?
  echo "$rc" >"$work/$name.rc"
  rm -rf "$corpus"
}

running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  echo "-- $name (${seconds}s)"
  grep -E '^stat::number_of_executed_units' "$work/$name.log" || true
  rc=$(cat "$work/$name.rc")
  if [ "$rc" -ne 0 ]; then
    tail -n 60 "$work/$name.log"
    echo "fuzz target $name failed (exit $rc)"
    failed=1
  fi
done
exit $failed

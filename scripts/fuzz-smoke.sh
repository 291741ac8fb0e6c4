#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds on its seed corpus.
# usage: fuzz-smoke.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
shopt -s nullglob
found=0
for target in "$build"/bin/fuzz_*; do
  name=$(basename "$target")
  found=1
  corpus=$(mktemp -d)
  seeds="fuzz/${name#fuzz_}/seeds"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "-- $name (${seconds}s)"
  dict=()
  for d in "fuzz/${name#fuzz_}"/*.dict; do dict=("-dict=$d"); done
  log=$(mktemp)
  rc=0
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "${dict[@]}" "$corpus" >"$log" 2>&1 || rc=$?
  grep -E '^stat::number_of_executed_units' "$log" || true
  if [ $rc -ne 0 ]; then
    tail -n 60 "$log"
    echo "fuzz target $name failed (exit $rc)"
    exit 1
  fi
  rm -f "$log"
  rm -rf "$corpus"
done
[ $found -eq 1 ] || echo "no fuzz targets built"

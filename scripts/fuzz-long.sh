#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build to a number of executions, at most 4 at a time,
# each on a fresh corpus copied from its seeds, and prints one line of figures per target.
# usage: fuzz-long.sh BUILD_DIR RUNS [TARGET...]
#   TARGET: names without "fuzz_" (default: every fuzz_* in BUILD_DIR/bin)
#   FUZZ_JOBS: processes at a time (default 4, at most 4)
#   FUZZ_OUT: where corpora, logs and crash files are kept (default a new temporary directory)
# Exit status 1 when a target found something (its log and inputs stay in FUZZ_OUT).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR RUNS [TARGET...]" >&2; exit 2; }
build=$(cd "$1" && pwd)
runs=$2
shift 2
jobs=${FUZZ_JOBS:-4}
[ "$jobs" -ge 1 ] && [ "$jobs" -le 4 ] || { echo "FUZZ_JOBS must be 1..4" >&2; exit 2; }
out=${FUZZ_OUT:-$(mktemp -d /tmp/fuzz-long.XXXXXX)}
mkdir -p "$out"
out=$(cd "$out" && pwd)

names=()
if [ $# -gt 0 ]; then
  names=("$@")
else
  for t in "$build"/bin/fuzz_*; do names+=("$(basename "$t")"); done
  names=("${names[@]#fuzz_}")
fi
[ ${#names[@]} -gt 0 ] || { echo "no fuzz targets in $build/bin" >&2; exit 2; }

# One target: corpus from seeds, then libFuzzer to RUNS executions. Leaves NAME.log.
run_one() {
  local name=$1 target="$build/bin/fuzz_$1"
  local corpus="$out/$name.corpus" artifacts="$out/$name.artifacts/"
  rm -rf "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  [ -d "$root/fuzz/$name/seeds" ] && cp -r "$root/fuzz/$name/seeds"/. "$corpus"/
  local dict=()
  for d in "$root/fuzz/$name"/*.dict; do [ -f "$d" ] && dict=("-dict=$d"); done
  local start end rc=0
  start=$(date +%s.%N)
  ASAN_OPTIONS=detect_leaks=1 "$target" -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
    -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts" "${dict[@]}" \
    "$corpus" >"$out/$name.log" 2>&1 || rc=$?
  end=$(date +%s.%N)
  echo "$rc $start $end" >"$out/$name.status"
}

pids=()
for name in "${names[@]}"; do
  [ -x "$build/bin/fuzz_$name" ] || { echo "no target fuzz_$name" >&2; exit 2; }
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "-- fuzz_$name: $runs runs (log $out/$name.log)"
  run_one "$name" &
  pids+=($!)
done
wait

stat() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1; }
failed=0
printf '%-16s %12s %9s %9s %9s %7s  %s\n' target executions seconds exec/s peak_MB corpus found
for name in "${names[@]}"; do
  log="$out/$name.log"
  read -r rc start end <"$out/$name.status"
  execs=$(stat number_of_executed_units "$log")
  rss=$(stat peak_rss_mb "$log")
  secs=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  rate=$(awk -v n="${execs:-0}" -v s="$secs" 'BEGIN { r = 0; if (s > 0) r = n / s; printf "%.0f", r }')
  corpus=$(find "$out/$name.corpus" -type f | wc -l)
  found=none
  artifacts=$(find "$out/$name.artifacts" -type f | wc -l)
  if [ "$rc" -ne 0 ] || [ "$artifacts" -gt 0 ]; then
    found="exit $rc, $artifacts input(s) in $out/$name.artifacts"
    failed=1
  elif [ "${execs:-0}" -lt "$runs" ]; then
    found="only ${execs:-0} executions"
    failed=1
  fi
  printf '%-16s %12s %9s %9s %9s %7s  %s\n' "$name" "${execs:-?}" "$secs" "$rate" \
    "${rss:-?}" "$corpus" "$found"
done
exit $failed

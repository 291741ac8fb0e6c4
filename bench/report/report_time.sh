#!/usr/bin/env bash
# Whole-process time of the reports of a model (default examples/LARGE.TAV): volink started,
# the model loaded, the report written and put in place, for HTML and for JSON, with
# --print-weights of the same model beside them for scale. Median, mean and slowest of RUNS
# runs in milliseconds, by hyperfine where it is installed, else by a loop of runs.
#   bench/report/report_time.sh [VOLINK [MODEL [RUNS]]]
set -euo pipefail
cd "$(dirname "$0")/../.."
volink=$(realpath "${1:-build/bin/volink}")
model=$(realpath "${2:-examples/LARGE.TAV}")
runs=${3:-50}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

commands=(
  "$volink --report $model $out/report.html"
  "$volink --report $model $out/report.json"
  "$volink --print-weights $model"
)

if command -v hyperfine >/dev/null; then
  for c in "${commands[@]}"; do
    hyperfine -N --warmup 3 --runs "$runs" --export-json "$out/h.json" --output null "$c" \
      >/dev/null 2>"$out/h.err" || { cat "$out/h.err" >&2; exit 1; }
    python3 - "$out/h.json" "$c" <<'PY'
import json, statistics, sys
r = json.load(open(sys.argv[1]))["results"][0]
t = [x * 1000 for x in r["times"]]
print(f"{sys.argv[2].split()[1]:<16} {sys.argv[2].split()[-1].rsplit('/', 1)[-1]:<12} "
      f"median {statistics.median(t):6.1f} ms  mean {statistics.mean(t):6.1f} ms  "
      f"slowest {max(t):6.1f} ms  ({len(t)} runs)")
PY
  done
else
  for c in "${commands[@]}"; do
    times=()
    for _ in $(seq 3); do $c >/dev/null; done
    for _ in $(seq "$runs"); do
      start=$(date +%s%N)
      $c >/dev/null
      times+=($(( ($(date +%s%N) - start) / 1000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk -v what="$(echo "$c" | awk '{print $2, $NF}')" \
      '{ t[NR] = $1 / 1000; s += t[NR] } END { printf "%-30s median %6.1f ms  mean %6.1f ms  slowest %6.1f ms  (%d runs)\n", what, t[int((NR + 1) / 2)], s / NR, t[NR], NR }'
  done
fi
ls -l "$out"/report.html "$out"/report.json | awk '{ printf "%-12s %8d bytes\n", $NF, $5 }' | sed "s|$out/||"

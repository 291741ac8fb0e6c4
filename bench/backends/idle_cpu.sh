#!/usr/bin/env bash
# Processor time of an idle gfxdemo in a real window on a virtual X display, as a
# percentage of one core over a measuring period (default 10 s).
#   bench/backends/idle_cpu.sh [build/bin/gfxdemo] [seconds]
set -euo pipefail
demo=${1:-build/bin/gfxdemo}
seconds=${2:-10}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "idle_cpu: needs Xvfb and xdotool" >&2; exit 1; }

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1600x900x24 -nolisten tcp 2>/dev/null &
xvfb=$!
read -r -u "$fd" display
export DISPLAY=":$display" SDL_VIDEODRIVER=x11
"$demo" >/dev/null &
demo_pid=$!
trap 'kill "$demo_pid" 2>/dev/null; wait "$demo_pid" 2>/dev/null; kill "$xvfb"; wait "$xvfb" 2>/dev/null' EXIT
timeout 20 xdotool search --sync --onlyvisible --name '^gfxdemo$' >/dev/null
# Let it draw and settle, then leave it alone.
sleep 2

ticks() { awk '{print $14 + $15}' "/proc/$demo_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" \
  'BEGIN { printf "idle gfxdemo: %.2f%% of one core over %.1f s (%d ticks)\n", 100 * t / hz / (e - s), e - s, t }'

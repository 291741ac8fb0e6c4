#!/usr/bin/env bash
# Processor time of an idle program in a real window on a virtual X display, as a
# percentage of one core over a measuring period. Runs in the current directory.
#   bench/idle_cpu.sh PROGRAM WINDOW-TITLE SECONDS [ARGUMENT...]
set -euo pipefail
program=$(realpath "$1")
title=$2
seconds=$3
shift 3
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "idle_cpu: needs Xvfb and xdotool" >&2; exit 1; }

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1600x900x24 -nolisten tcp 2>/dev/null &
xvfb=$!
read -r -u "$fd" display
# The window remembers its place in a state directory of its own, never the user's.
state=$(mktemp -d)
export DISPLAY=":$display" SDL_VIDEODRIVER=x11 XDG_STATE_HOME=$state
"$program" "$@" >/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; kill "$xvfb"; wait "$xvfb" 2>/dev/null; rm -rf "$state"' EXIT
timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null
# Let it draw and settle, then leave it alone.
sleep 2

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
awk -v name="$title" -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" \
  'BEGIN { printf "idle %s: %.2f%% of one core over %.1f s (%d ticks)\n", name, 100 * t / hz / (e - s), e - s, t }'

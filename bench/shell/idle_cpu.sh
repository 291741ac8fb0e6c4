#!/usr/bin/env bash
# Processor time of an idle volink in a real window on a virtual X display (the large
# sample model loaded, in a temporary installation), as a percentage of one core.
#   bench/shell/idle_cpu.sh [build/bin/volink] [seconds]
set -euo pipefail
volink=$(realpath "${1:-build/bin/volink}")
seconds=${2:-10}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "idle_cpu: needs Xvfb and xdotool" >&2; exit 1; }

install=$(mktemp -d)
cp "$(dirname "$0")/../../examples/LARGE.TAV" "$install/"
mkdir "$install/GROUPS"
printf 'V:\\\r\nV:\\GROUPS\r\n' >"$install/TAVGROUP.INI"

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1600x900x24 -nolisten tcp 2>/dev/null &
xvfb=$!
read -r -u "$fd" display
export DISPLAY=":$display" SDL_VIDEODRIVER=x11 VOLINK_DRIVE_V=$install
(cd "$install" && exec "$volink" LARGE.TAV >/dev/null) &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; kill "$xvfb"; wait "$xvfb" 2>/dev/null; rm -rf "$install"' EXIT
timeout 20 xdotool search --sync --onlyvisible --name '^volink$' >/dev/null
sleep 2

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" \
  'BEGIN { printf "idle volink: %.2f%% of one core over %.1f s (%d ticks)\n", 100 * t / hz / (e - s), e - s, t }'

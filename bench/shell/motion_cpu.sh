#!/usr/bin/env bash
# volink in a real window on a virtual X display, the pointer moved by a synthetic device
# (XTest, through build/bin/xprobe): processor time (percent of one core) while idle, while
# the pointer hovers over the hierarchy page and while it drags a bound on the comparison
# page, and the time from a motion event to its repainted frame on the screen.
#   bench/shell/motion_cpu.sh [build/bin/volink] [seconds] [rate]
# Latency "stream": during motion at the rate, for each changed frame the time since the
# motion whose position the drawn pointer shows; "single": one motion after a pause. First,
# how long a new window is on the screen before it shows anything.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
volink=$(realpath "${1:-build/bin/volink}")
seconds=${2:-5}
rate=${3:-200}
xprobe=$(dirname "$volink")/xprobe
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "motion_cpu: needs $tool" >&2; exit 1; }
done
[ -x "$xprobe" ] || { echo "motion_cpu: needs $xprobe (built with the tests)" >&2; exit 1; }

install=$(mktemp -d)
cp "$here/../../examples/CAR.TAV" "$install/"
printf 'V:\\\r\nV:\\\r\n' >"$install/TAVGROUP.INI"

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1600x1200x24 -nolisten tcp 2>/dev/null &
xvfb=$!
read -r -u "$fd" display
export DISPLAY=":$display" SDL_VIDEODRIVER=x11 XDG_STATE_HOME=$install/state
trap 'kill "${pid:-}" 2>/dev/null; wait "${pid:-}" 2>/dev/null; kill "$xvfb"; wait "$xvfb" 2>/dev/null; rm -rf "$install"' EXIT
start() {
  (cd "$install" && VOLINK_DRIVE_V=$install exec "$volink" CAR.TAV >/dev/null) &
  pid=$!
}

# How long the window is on the screen before it shows anything, over five starts.
blank=()
for i in 1 2 3 4 5; do
  "$xprobe" first-frame volink "$install/first.png" >"$install/first.txt" &
  probe=$!
  sleep 0.2
  start
  wait "$probe"
  blank+=("$(awk '{print $3}' "$install/first.txt")")
  kill "$pid"
  wait "$pid" || true
done
printf '%-34s %s ms (five starts)\n' "window blank after the map" "${blank[*]}"

start
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^volink$' | head -1)
sleep 2

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
# cpu LABEL COMMAND...: the command runs in the foreground; volink's share of a core meanwhile.
cpu() {
  local label=$1 before after start end out
  shift
  before=$(ticks)
  start=$(date +%s.%N)
  out=$("$@")
  after=$(ticks)
  end=$(date +%s.%N)
  awk -v l="$label" -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" -v o="$out" \
    'BEGIN { printf "%-34s %6.2f%% of one core over %.1f s   (%s)\n", l, 100 * t / hz / (e - s), e - s, o }'
}

# At the default scale 2 the window shows screen pixel (x, y) at window (2x + 1, 2y + 1).
cpu "idle" sleep "$seconds"
cpu "hover at $rate/s" "$xprobe" stream "$window" 201 1101 501 "$rate" "$seconds"
echo "hover latency, stream:            $("$xprobe" latency "$window" 201 1101 501 "$rate" "$seconds")"
echo "hover latency, single:            $("$xprobe" single "$window" 201 1101 501 100)"

# The comparison page of Safety; row 1 (Car A against Car B), its left end at x 341.
xdotool mousemove --window "$window" 421 461 click 1
sleep 1
cpu "drag at $rate/s" "$xprobe" stream "$window" 683 561 307 "$rate" "$seconds" drag
echo "drag latency, stream:             $("$xprobe" latency "$window" 683 561 307 "$rate" "$seconds" drag)"
echo "drag latency, single:             $("$xprobe" single "$window" 683 561 307 100 drag)"
cpu "idle after" sleep "$seconds"

#!/usr/bin/env bash
# Processor time of an idle gfxdemo in a real window on a virtual X display, as a
# percentage of one core over a measuring period (default 10 s).
#   bench/backends/idle_cpu.sh [build/bin/gfxdemo] [seconds]
set -euo pipefail
exec bash "$(dirname "$0")/../idle_cpu.sh" "${1:-build/bin/gfxdemo}" gfxdemo "${2:-10}"

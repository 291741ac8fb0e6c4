#!/usr/bin/env bash
# Processor time of an idle volink in a real window on a virtual X display, with the large
# sample model loaded in a temporary installation (drive V:), as a percentage of one core.
#   bench/shell/idle_cpu.sh [build/bin/volink] [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
volink=$(realpath "${1:-build/bin/volink}")
install=$(mktemp -d)
trap 'rm -rf "$install"' EXIT
cp "$here/../../examples/LARGE.TAV" "$install/"
mkdir "$install/GROUPS"
printf 'V:\\\r\nV:\\GROUPS\r\n' >"$install/TAVGROUP.INI"
cd "$install"
VOLINK_DRIVE_V=$install bash "$here/../idle_cpu.sh" "$volink" volink "${2:-10}" LARGE.TAV

#!/usr/bin/env bash
# The group workflow of the README, run headless on the bundled group: the group file
# composed with Tab, group-link mode switched on, two refreshes with a member's change
# between them, then End and EXIT. Writes its screenshots to build/group-demo/.
#   bash scripts/group-demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/build-config.sh
volink_configure
cmake --build build -j"$(nproc)" --target volink vo2tav doscmd >/dev/null
bin=$PWD/build/bin
demo=$PWD/build/group-demo
rm -rf "$demo"
mkdir -p "$demo/GROUPS"
cp examples/group/*.MOD "$demo/GROUPS/"
printf 'V:\\\r\nV:\\GROUPS\r\n' >"$demo/TAVGROUP.INI"
export VOLINK_DRIVE_V=$demo
# Each restart runs headless on the script the demo writes for that cycle.
export TAVALBAT="VOLINK --headless --script CYCLE.SCR"
cd "$demo"

# Normal mode: the group command (right button on LOAD), the group name CARS, Tab lists
# the group directory's members, Insert marks them all, Select writes CARS.GRP; Enter
# switches group-link mode on; the timer (10 s) ends the run.
cat >FIRST.SCR <<'SCRIPT'
click right 39 30
type CARS
key TAB
key INSERT
wait 1
shot group-list.png
click right 300 10
wait 1
key ENTER
wait 1
shot group-header.png
wait 11000
SCRIPT
"$bin/volink" --headless --script FIRST.SCR

# First refresh: vo2tav merges the three members, volink restarts on the merged model.
printf 'wait 100\nshot group-refresh-1.png\nwait 11000\n' >CYCLE.SCR
"$bin/doscmd" TAVCONV.BAT

# Ben now finds price far more important than everything else; the next refresh shows it.
sed -i 's/comp( -3 2 4 )/comp( 9 9 9 )/' GROUPS/BEN.MOD
printf 'wait 100\nshot group-refresh-2.png\nclick right 183 30\nwait 1\nclick left 183 75\nkey y\n' >CYCLE.SCR
"$bin/doscmd" TAVCONV.BAT

[[ -s TAVCONV.BAT ]] && { echo "the batch should be empty after End and EXIT" >&2; exit 1; }
echo "Screenshots in $demo: group-list.png, group-header.png, group-refresh-1.png, group-refresh-2.png"

#!/usr/bin/env bash
# Makes the README's screenshots in docs/ again from the headless runs that show them: the
# main job's (scripts/run.sh without a display), the group demo's and gfxdemo's. The one
# script that writes into the checkout outside build/; the runs are deterministic, so an
# unchanged program leaves docs/ as it is.
#   bash scripts/docs-screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."

env -u DISPLAY -u WAYLAND_DISPLAY bash scripts/run.sh CAR.TAV >/dev/null
bash scripts/group-demo.sh >/dev/null
cmake --build build -j"$(nproc)" --target gfxdemo >/dev/null
build/bin/gfxdemo --headless --script src/gfxdemo/screenshot.script >/dev/null

cp build/install/volink.png docs/volink-hierarchy.png
cp build/install/volink-comparison.png docs/volink-comparison.png
cp build/install/volink-quit.png docs/volink-quit.png
cp build/group-demo/group-list.png docs/volink-group-list.png
cp build/group-demo/group-refresh-2.png docs/volink-group-link.png
cp build/gfxdemo.png docs/gfxdemo.png
git status --short -- docs 2>/dev/null || true

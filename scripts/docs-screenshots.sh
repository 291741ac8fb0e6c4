#!/usr/bin/env bash
# Makes the README's screenshots in docs/ again from the headless runs that show them: the
# main job's (scripts/run.sh without a display), the group demo's, gfxdemo's and the sample's
# report as headless Chromium renders it (VOLINK_CHROMIUM, or chromium on PATH). The one
# script that writes into the checkout outside build/; the runs are deterministic, so an
# unchanged program leaves docs/ as it is.
#   bash scripts/docs-screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."

env -u DISPLAY -u WAYLAND_DISPLAY bash scripts/run.sh CAR.TAV >/dev/null
bash scripts/group-demo.sh >/dev/null
cmake --build build -j"$(nproc)" --target gfxdemo >/dev/null
build/bin/gfxdemo --headless --script src/gfxdemo/screenshot.script >/dev/null
cmake --build build -j"$(nproc)" --target volink >/dev/null
mkdir -p build/report
build/bin/volink --report examples/CAR.TAV build/report/CAR.html
chromium=${VOLINK_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || { echo "docs-screenshots: needs chromium for the report" >&2; exit 1; }
# The sandbox stays on for a user; Chromium refuses to start with it as root.
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
profile=$(mktemp -d)
"$chromium" --headless --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$profile" "${sandbox[@]}" --hide-scrollbars --force-device-scale-factor=1 \
  --window-size=1000,1400 --screenshot="$PWD/build/report/CAR.png" \
  "file://$PWD/build/report/CAR.html" >/dev/null 2>&1
rm -rf "$profile"

cp build/install/volink.png docs/volink-hierarchy.png
cp build/install/volink-comparison.png docs/volink-comparison.png
cp build/install/volink-quit.png docs/volink-quit.png
cp build/group-demo/group-list.png docs/volink-group-list.png
cp build/group-demo/group-refresh-2.png docs/volink-group-link.png
cp build/gfxdemo.png docs/gfxdemo.png
cp build/report/CAR.png docs/volink-report.png
git status --short -- docs 2>/dev/null || true

#!/usr/bin/env bash
# The main job: builds volink and opens it on the bundled sample model, in an installation
# under build/install (drive V: maps to it, so its DOS names stay short wherever the
# checkout lives). With a display it opens a window; without one it runs headless on a
# short event script and writes a screenshot.
#   bash scripts/run.sh [MODEL.TAV]      (a model from examples/, CAR.TAV by default)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target volink vo2tav doscmd volgroup

model=$(basename "${1:-CAR.TAV}")
install=$PWD/build/install
mkdir -p "$install/GROUPS"
cp examples/*.TAV "$install/"
cp examples/group/* "$install/GROUPS/"
# The installation names itself and its group directory by their DOS names.
printf 'V:\\\r\nV:\\GROUPS\r\n' >"$install/TAVGROUP.INI"
export VOLINK_DRIVE_V=$install
cd "$install"

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    exec "$OLDPWD/build/bin/volink" "$model"
fi
echo "No display: running volink headless on $OLDPWD/scripts/run-headless.script"
"$OLDPWD/build/bin/volink" --headless --script "$OLDPWD/scripts/run-headless.script" "$model"
echo "Screenshots: $install/volink.png (the hierarchy page), $install/volink-comparison.png (a comparison page) and $install/volink-quit.png (EXIT asks)"

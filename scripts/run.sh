#!/usr/bin/env bash
# The main job: builds volink and opens it on the bundled sample model, in an installation
# under build/install (drive V: maps to it, so its DOS names stay short wherever the
# checkout lives). With a display that answers it opens a window; without one it runs
# headless on a short event script and writes screenshots there.
#   bash scripts/run.sh [MODEL.TAV]      (a model from examples/, CAR.TAV by default)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh
source scripts/build-config.sh
volink_configure
# dist: the installer's distribution directory, which `cmake --install` needs as well.
cmake --build build -j"$(nproc)" --target volink vo2tav doscmd volgroup dist

model=$(basename "${1:-CAR.TAV}")
install=$root/build/install
mkdir -p "$install/GROUPS"
cp examples/*.TAV "$install/"
cp examples/group/* "$install/GROUPS/"
# The installation names itself and its group directory by their DOS names.
printf 'V:\\\r\nV:\\GROUPS\r\n' >"$install/TAVGROUP.INI"
export VOLINK_DRIVE_V=$install
cd "$install"

# volink would show its message box and wait; say it here instead. Names match whatever
# their letter case, as volink matches them.
if [[ -z "$(find . -maxdepth 1 -type f -iname "$model" -print -quit)" ]]; then
    echo "run.sh: the model $model is not there; the models in $install:" >&2
    find . -maxdepth 1 -type f -iname '*.tav' -printf '    %f\n' | sort >&2
    exit 1
fi

# True when a window can be opened: a Wayland socket that exists, or an X server that
# answers (asked with xdpyinfo, which says nothing on its own; without it, DISPLAY is
# trusted). No library gets to try a display that is not there and complain first.
display_answers() {
    if [[ -n "${WAYLAND_DISPLAY:-}" ]]; then
        local socket=$WAYLAND_DISPLAY
        [[ $socket == /* ]] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
        [[ -S $socket ]] && return 0
    fi
    [[ -n "${DISPLAY:-}" ]] || return 1
    command -v xdpyinfo >/dev/null || return 0
    timeout 10 xdpyinfo >/dev/null 2>&1
}

if display_answers; then
    exec "$root/build/bin/volink" "$model"
fi
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display answers (DISPLAY=${DISPLAY:-} WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-}): running volink headless on $root/scripts/run-headless.script"
else
    echo "No display: running volink headless on $root/scripts/run-headless.script"
fi
# Neither back-end may reach for the display that did not answer.
env -u DISPLAY -u WAYLAND_DISPLAY "$root/build/bin/volink" --headless \
    --script "$root/scripts/run-headless.script" "$model"
echo "Screenshots: $install/volink.png (the hierarchy page), $install/volink-comparison.png (a comparison page) and $install/volink-quit.png (EXIT asks)"

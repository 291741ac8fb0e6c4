#!/usr/bin/env bash
# The main job: builds the programs and runs volink on the bundled sample model. Until the
# window lands, volink runs in batch mode and prints the overall weight intervals.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target volink

model=${1:-examples/CAR.TAV}
echo "Overall weight intervals of $model (alternative, lower, upper):"
build/bin/volink --print-weights "$model"

#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: the release build, the
# whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer, and a short
# smoke run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

jobs=$(nproc)

echo "== release build and tests"
# build/ as the main job configured it: what it built is not built again.
source scripts/build-config.sh
volink_configure
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

echo "== sanitizer build and tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOLINK_WERROR=ON \
  -DVOLINK_SANITIZE=ON -DVOLINK_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900

echo "== fuzz smoke runs"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVOLINK_FUZZ=ON -DVOLINK_TESTS=OFF -DVOLINK_BENCH=OFF -DVOLINK_SDL=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"
bash scripts/fuzz-smoke.sh build-fuzz "${FUZZ_SECONDS:-30}"

echo "== all tests passed"

#!/bin/sh
# The long soak: volink_soak of BUILD_DIR for EVENTS events in one stream (one seed).
# Best on a sanitizer build: cmake -S . -B build-asan -G Ninja -DVOLINK_SANITIZE=ON
#   -DVOLINK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build-asan --target volink_soak
# usage: scripts/soak.sh BUILD_DIR EVENTS [SEED [CHECK_EVERY]]
# A failing run leaves its replay in BUILD_DIR/soak-failure and exits non-zero.
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_DIR EVENTS [SEED [CHECK_EVERY]]" >&2
    exit 2
fi
build=$1
events=$2
seed=${3:-1}
every=${4:-1000}
soak="$build/bin/volink_soak"
if [ ! -x "$soak" ]; then
    echo "$0: no $soak; build the target volink_soak first" >&2
    exit 2
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# GNU time gives the peak resident set as well; the driver reports its own too.
if [ -x /usr/bin/time ]; then
    exec /usr/bin/time -v "$soak" --seed "$seed" --events "$events" --check-every "$every" \
        --failure-dir "$build/soak-failure"
fi
exec "$soak" --seed "$seed" --events "$events" --check-every "$every" \
    --failure-dir "$build/soak-failure"

#!/usr/bin/env bash
# Runs the program under a long storm of random input, in the
# AddressSanitizer + UndefinedBehaviorSanitizer build:
#   bash scripts/storm.sh [EVENTS [SEED]]
# EVENTS defaults to 30000; SEED replays a storm (each run prints its seed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

events=${1:-30000}
jobs=${JOBS:-$(nproc)}
cmake -S . -B build/asan -G Ninja -DSANITIZE=address -DAVL_FAULT_INJECTION=ON >/dev/null
cmake --build build/asan -j "${jobs}" --target storm_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LC_ALL=C.UTF-8 STORM_EVENTS="${events}"
if [ $# -ge 2 ]; then export STORM_SEED="$2"; fi
exec build/asan/tests/storm/storm_tests

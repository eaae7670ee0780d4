#!/usr/bin/env bash
# Builds the text field's click benchmark in release mode and prints its
# table: what a click, a drag step and a double click cost in texts of
# 1,000 to 1,000,000 characters (or of the lengths given).
# JOBS=N limits the parallel compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "${JOBS:-$(nproc)}" --target text_click_bench
exec build/release/bench/text_click_bench "$@"

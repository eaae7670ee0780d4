#!/usr/bin/env bash
# Builds the tree library's benchmark in release mode and prints its table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "${JOBS:-$(nproc)}" --target tree_bench  # JOBS=N limits the compile jobs
exec build/release/bench/tree_bench "$@"

#!/usr/bin/env bash
# Builds the tree view's benchmark in release mode and prints its table:
# the time to rebuild the picture of a changed tree and to draw it.
# JOBS=N limits the parallel compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "${JOBS:-$(nproc)}" --target treeview_bench
exec build/release/bench/treeview_bench "$@"

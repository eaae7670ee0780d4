#!/usr/bin/env bash
# Builds the cursor benchmark (bench/CursorBench.cpp) as a user of the
# installed library builds it -- a Release build installed into
# build/release/prefix, and bench/installed linked with its shared library
# through the CMake package -- and prints its table.  Options go to the
# benchmark: --runs N, --pairs N.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}  # JOBS=N limits the compile jobs
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs" --target avldup_tree_shared avldup_tree_static
prefix=$PWD/build/release/prefix
rm -rf "$prefix"
cmake --install build/release --component AVLDupTree --prefix "$prefix" >/dev/null
cmake -S bench/installed -B build/release-installed-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build build/release-installed-bench -j "$jobs" --target cursor_bench_installed
exec build/release-installed-bench/cursor_bench_installed "$@"

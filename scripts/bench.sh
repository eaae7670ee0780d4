#!/usr/bin/env bash
# Builds the tree library's benchmark in release mode and prints its table.
#
# The library is measured twice, as the program links it (the in-tree static
# library) and as a user of the installed library builds against it: the
# release build is installed into build/release/prefix, and bench/installed
# links the same benchmark with that shared library through its CMake
# package.  Both run interleaved in the same rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}  # JOBS=N limits the compile jobs
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs" --target tree_bench avldup_tree_shared avldup_tree_static
prefix=$PWD/build/release/prefix
rm -rf "$prefix"
cmake --install build/release --component AVLDupTree --prefix "$prefix" >/dev/null
cmake -S bench/installed -B build/release-installed-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build build/release-installed-bench -j "$jobs"
exec build/release/bench/tree_bench --installed-worker \
  "$PWD/build/release-installed-bench/tree_bench_installed" "$@"

#!/usr/bin/env bash
# Builds the program Main and opens its window. Installs the missing Debian
# packages that building and running it need first (not the test tools).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
jobs=${JOBS:-$(nproc)}  # JOBS=N limits the parallel compile jobs
# Without the tests, whose tools (GoogleTest) the run group leaves out.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release -j "${jobs}" --target Main
exec build/release/application/Main

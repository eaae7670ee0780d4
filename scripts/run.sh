#!/usr/bin/env bash
# Builds the program Main and opens its window. Installs missing Debian
# packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}  # JOBS=N limits the parallel compile jobs
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "${jobs}" --target Main
exec build/release/application/Main

#!/usr/bin/env bash
# Builds the program and starts it. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if grep -q "add_executable(Main" application/CMakeLists.txt 2>/dev/null; then
  cmake --build build/release -j "$(nproc)" --target Main
  exec build/release/application/Main "$@"
fi
echo "The tree application is not built yet; starting the platform demonstration."
cmake --build build/release -j "$(nproc)" --target PlatformDemo
exec build/release/platform/demo/PlatformDemo "$@"

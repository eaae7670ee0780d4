#!/usr/bin/env bash
# Builds the program and starts it. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -x build/release/application/Main ]; then
  exec build/release/application/Main "$@"
elif [ -x build/release/platform/demo/PlatformDemo ]; then
  echo "The tree application is not built yet; starting the platform demonstration."
  exec build/release/platform/demo/PlatformDemo "$@"
else
  echo "Nothing to run yet: the program has not been built in this version." >&2
  exit 1
fi

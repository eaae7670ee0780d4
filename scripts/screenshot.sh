#!/usr/bin/env bash
# Regenerates docs/Main-small-tree.png, the README's picture of the program:
# the end-to-end test that types a small tree into the real Main on a
# private Xvfb server, checks the boxes on the screen and photographs the
# window. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}  # JOBS=N limits the parallel compile jobs
# With the tests, which scripts/run.sh may have turned off in this folder.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build build/release -j "${jobs}" --target desktop_tests
picture=build/release/tests/application/SmallTree.png
rm -f "${picture}"
LC_ALL=C.UTF-8 build/release/tests/application/desktop_tests \
  --gtest_filter='SmallTreeScreenshotTest.*'
cp "${picture}" docs/Main-small-tree.png
echo "Wrote docs/Main-small-tree.png"

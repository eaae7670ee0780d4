#!/usr/bin/env bash
# Builds the project and runs every test: once in a normal build, once under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the threaded tests once
# more under ThreadSanitizer; then a short run of every fuzz target
# (FUZZ_SECONDS each, 15 by default; resource_file a second time on inputs up
# to 1 MiB). Installs missing Debian packages first: the program's and the
# test tools'.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run test

jobs=${JOBS:-$(nproc)}  # JOBS=N limits the parallel compile and test jobs
run_build() {  # name, sanitizer, ctest arguments...
  local name=$1 sanitize=$2
  shift 2
  echo "=== ${name} build ==="
  cmake -S . -B "build/${name}" -G Ninja -DSANITIZE="${sanitize}" -DAVL_FAULT_INJECTION=ON >/dev/null
  cmake --build "build/${name}" -j "${jobs}"
  echo "=== ${name} tests ==="
  ctest --test-dir "build/${name}" --output-on-failure -j "${jobs}" "$@"
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

run_build normal ""
run_build asan address
run_build tsan thread -L threaded
bash scripts/fuzz.sh "${FUZZ_SECONDS:-15}"
echo "All test runs passed."

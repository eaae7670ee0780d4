#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer +
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for SECONDS seconds.
#
#   bash scripts/fuzz.sh SECONDS [TARGET...]
#
# Every target starts from its seed corpus in tests/fuzz/corpus/TARGET and the
# inputs earlier runs found (build/fuzz/corpus/TARGET, where new ones go).
# A fault stops the run with a non-zero status; its input is saved in
# build/fuzz/faults/. The last line for each target gives its runs and the
# coverage it reached.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -eq 0 ]; then
  echo "usage: bash scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
bash scripts/install-deps.sh

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "${build}" -G Ninja -DFUZZ=ON -DAVL_FAULT_INJECTION=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "${build}" -j "${JOBS:-$(nproc)}" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "${dir}")"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "${build}/faults" "${build}/logs"
for target in "${targets[@]}"; do
  binary="${build}/tests/fuzz/${target}"
  if [ ! -x "${binary}" ]; then
    echo "fuzz.sh: no fuzz target ${target}" >&2
    exit 2
  fi
  found="${build}/corpus/${target}"
  mkdir -p "${found}"
  options=(-max_total_time="${seconds}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="${build}/faults/${target}-")
  if [ -f "tests/fuzz/${target}.dict" ]; then options+=(-dict="tests/fuzz/${target}.dict"); fi
  log="${build}/logs/${target}.log"
  echo "=== fuzzing ${target} for ${seconds} s ==="
  if ! "${binary}" "${options[@]}" "${found}" "tests/fuzz/corpus/${target}" >"${log}" 2>&1; then
    tail -n 60 "${log}"
    echo "fuzz.sh: ${target} found a fault; its input is in ${build}/faults/ (log: ${log})" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "${log}")
  coverage=$(grep -E '^#[0-9]+' "${log}" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  echo "${target}: ${runs} runs in ${seconds} s, ${coverage}, corpus $(ls "${found}" | wc -l) found + $(ls "tests/fuzz/corpus/${target}" | wc -l) seeds"
done
echo "Fuzzing passed."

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
#
# Inputs are at most 4 KiB, except in a second run of the targets named in
# large_targets below: they read outside files, so they also run for SECONDS
# on inputs up to 1 MiB, where more than 1 GiB of memory in all or 64 MiB in
# one allocation is a fault. Memory growing faster than the input (the square
# of it, say) shows there and stays hidden in small inputs.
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
large_targets=(resource_file pairs_file)

# run_target TARGET LABEL OPTION...: one run of TARGET, new inputs kept in
# build/fuzz/corpus/LABEL; exits when it finds a fault.
run_target() {
  local target=$1 label=$2
  shift 2
  local binary="${build}/tests/fuzz/${target}" found="${build}/corpus/${label}"
  local log="${build}/logs/${label}.log"
  mkdir -p "${found}"
  local options=(-max_total_time="${seconds}" -timeout=10 -print_final_stats=1
                 -artifact_prefix="${build}/faults/${label}-" "$@")
  if [ -f "tests/fuzz/${target}.dict" ]; then options+=(-dict="tests/fuzz/${target}.dict"); fi
  local corpora=("${found}" "tests/fuzz/corpus/${target}")
  if [ "${label}" != "${target}" ]; then corpora+=("${build}/corpus/${target}"); fi
  # Seeds too large to keep in the repository, written now by TARGET_large_seeds.
  local seeds="${build}/tests/fuzz/${target}_large_seeds"
  if [ "${label}" = "${target}-large" ] && [ -x "${seeds}" ]; then
    mkdir -p "${build}/seeds/${target}"
    "${seeds}" "${build}/seeds/${target}"
    corpora+=("${build}/seeds/${target}")
  fi
  echo "=== fuzzing ${label} for ${seconds} s ==="
  if ! "${binary}" "${options[@]}" "${corpora[@]}" >"${log}" 2>&1; then
    tail -n 60 "${log}"
    echo "fuzz.sh: ${label} found a fault; its input is in ${build}/faults/ (log: ${log})" >&2
    exit 1
  fi
  local runs coverage
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "${log}")
  coverage=$(grep -E '^#[0-9]+' "${log}" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  echo "${label}: ${runs} runs in ${seconds} s, ${coverage}, corpus $(ls "${found}" | wc -l) found + $(ls "tests/fuzz/corpus/${target}" | wc -l) seeds"
}

for target in "${targets[@]}"; do
  if [ ! -x "${build}/tests/fuzz/${target}" ]; then
    echo "fuzz.sh: no fuzz target ${target}" >&2
    exit 2
  fi
  run_target "${target}" "${target}" -max_len=4096 -rss_limit_mb=2048
  for large in "${large_targets[@]}"; do
    if [ "${target}" = "${large}" ]; then
      run_target "${target}" "${target}-large" -max_len=1048576 -len_control=0 \
        -rss_limit_mb=1024 -malloc_limit_mb=64
    fi
  done
done
echo "Fuzzing passed."

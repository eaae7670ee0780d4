#!/usr/bin/env bash
# The ABI of the shared tree library, as libabigail sees it from the
# library's debug information: its exported functions and the types of its
# public headers (the tree record stays an opaque declaration, C++ runtime
# types inside the library are left out).
#
#   check: compares the built library with the committed baseline and fails
#          on any difference, printing abidiff's report;
#   write: replaces the baseline with the built library's ABI.
#
# The build must carry debug information (Debug or RelWithDebInfo): without
# it abidw sees the symbols only and no type change would be noticed.
#
# Usage: library-abi.sh check|write LIBRARY BASELINE SOURCE_DIR PUBLIC_HEADER...
set -euo pipefail
mode=$1 library=$2 baseline=$3 source_dir=$4
shift 4
headers=("$@")

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

readelf -S "$library" | grep -q '\.debug_info' ||
  fail "$library has no debug information; use a Debug or RelWithDebInfo build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Options that keep the representation free of what differs between builds
# and machines: paths, locations, needed libraries, numbering of types.
header_options=()
for header in "${headers[@]}"; do
  header_options+=(--header-file "$header")
done
abidw --exported-interfaces-only --drop-private-types "${header_options[@]}" \
  --no-corpus-path --no-comp-dir-path --no-show-locs --no-elf-needed --drop-undefined-syms \
  --type-id-style hash --out-file "$work/raw.abi" "$library"
# Translation units are named by their source path; keep it relative.
sed "s|path='${source_dir}/|path='|" "$work/raw.abi" >"$work/current.abi"

case $mode in
  write)
    cp "$work/current.abi" "$baseline"
    echo "wrote $baseline"
    ;;
  check)
    [ -f "$baseline" ] || fail "no ABI baseline $baseline"
    if ! abidiff "$baseline" "$work/current.abi"; then
      cat >&2 <<EOF
FAILED: the ABI of $(basename "$library") differs from $baseline.
If the change is on purpose: functions only added (under a new version node
in library/AVLDupTree.map) keep the soname; a removed or changed function or
public type needs AVLDUP_TREE_SOVERSION raised in library/Install.cmake and
the version node renamed to match.  Then write the new baseline with
  cmake --build BUILD_DIR --target avldup_tree_abi_baseline
and commit it with the change.
EOF
      exit 1
    fi
    echo "the ABI of $(basename "$library") matches $baseline"
    ;;
  *)
    fail "mode must be check or write, not '$mode'"
    ;;
esac

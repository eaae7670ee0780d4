#!/usr/bin/env bash
# Installs the tree library from a configured and built tree into a
# temporary prefix and holds its shared library's dynamic symbols against
# its installed C headers:
#
#   - the defined dynamic names of libAVLDupTree.so are exactly the functions
#     the installed headers declare (nothing of the kernel kit or the C++
#     runtime leaks out, and no declared function is missing);
#   - every one of them carries the version node AVLDUPTREE_<soversion> (or
#     a later node AVLDUPTREE_<soversion>.<n> for functions added since).
#
# The declared functions come from the C compiler itself (GCC's -aux-info
# lists every function a translation unit declares, with the file it is
# declared in), run over each installed .h file with the package's flags.
#
# Usage: ExportedNames.sh BUILD_DIR GCC
set -euo pipefail
build_dir=$1 gcc=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cmake --install "$build_dir" --component AVLDupTree --prefix "$prefix" >/dev/null
library=$(find "$prefix" -name 'libAVLDupTree.so' | head -n 1)
[ -n "$library" ] || fail "no shared library installed"
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
node="AVLDUPTREE_${soname##*.so.}"

# "ADDRESS TYPE NAME@@NODE" per defined name; the node itself is an
# absolute symbol (type A) and not a name of the library.
nm -D --defined-only "$library" | awk '$2 != "A" { print $3 }' | sort >"$work/exported-versioned"
sed 's/@.*//' "$work/exported-versioned" >"$work/exported"
unversioned=$(grep -Ev "@@${node}(\.[0-9]+)*\$" "$work/exported-versioned" | tr "\n" " " || true)
[ -z "$unversioned" ] || fail "names outside the version node ${node}: ${unversioned}"

cflags=$(PKG_CONFIG_PATH=$(dirname "$library")/pkgconfig pkg-config --cflags AVLDupTree)
headers=$(find "$prefix/include" -name '*.h' | sort)
[ -n "$headers" ] || fail "no C header installed"
: >"$work/declared"
for header in $headers; do
  # One line per function: /* FILE:LINE:FLAGS */ extern TYPE NAME (PARAMETERS);
  # only declarations made in the installed files count (the C library's
  # own headers declare their own functions).
  echo "#include \"$header\"" >"$work/unit.c"
  # shellcheck disable=SC2086 # the package's flags are words
  "$gcc" -std=c11 $cflags -fsyntax-only -aux-info "$work/aux" "$work/unit.c"
  grep -F "/* $prefix/" "$work/aux" | sed -e 's|^/\*[^*]*\*/ *||' -e 's/ (.*//' -e 's/.*[ *]//' \
    >>"$work/declared" || true
done
sort -u -o "$work/declared" "$work/declared"
[ -s "$work/declared" ] || fail "the installed headers declare no function"

if ! diff -u --label declared "$work/declared" --label exported "$work/exported"; then
  fail "the exported names differ from the functions of the installed headers (- declared only, + exported only)"
fi
echo "libAVLDupTree.so exports exactly the $(wc -l <"$work/exported") functions of its headers, under ${node}:"
cat "$work/exported-versioned"

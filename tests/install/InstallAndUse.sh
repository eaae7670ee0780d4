#!/usr/bin/env bash
# Installs the tree library from a configured and built tree into a
# temporary prefix, checks what landed there, then builds and runs a C
# program and a C++ program (the C++ face) against the installed files:
# through find_package (C: shared and static; C++: shared) and through
# pkg-config (shared).
#
# Usage: InstallAndUse.sh BUILD_DIR CLIENT_PROJECT_DIR CLIENT_SOURCE CLIENT_CXX_SOURCE
set -euo pipefail
build_dir=$1 client_project=$2 client_source=$3 client_cxx_source=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

echo "--- installing into $prefix"
cmake --install "$build_dir" --component AVLDupTree --prefix "$prefix" >/dev/null

libdir=$(dirname "$(find "$prefix" -name 'libAVLDupTree.a' | head -n 1)")
[ -d "$libdir" ] || fail "no static library installed"
[ -f "$prefix/include/AVLDupTree/AVLDupTree.h" ] || fail "no public header"
[ -f "$prefix/include/AVLDupTree/AVLDupTree.hpp" ] || fail "no C++ header"
[ -f "$prefix/include/AVLDupTree/platform/kernel/SupportDefs.h" ] || fail "no kernel headers"
[ -f "$libdir/cmake/AVLDupTree/AVLDupTreeConfig.cmake" ] || fail "no CMake package"
[ -f "$libdir/pkgconfig/AVLDupTree.pc" ] || fail "no pkg-config file"
[ -L "$libdir/libAVLDupTree.so" ] || fail "no development link libAVLDupTree.so"
soname=$(readelf -d "$libdir/libAVLDupTree.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[[ "$soname" =~ ^libAVLDupTree\.so\.[0-9]+$ ]] || fail "soname is '$soname'"
[ -f "$libdir/$soname" ] || fail "no $soname beside the library"
if nm -D --defined-only "$libdir/libAVLDupTree.so" | grep -q AVLDupTest; then
  fail "the installed library carries the allocation-failure hook"
fi

echo "--- building through find_package(AVLDupTree CONFIG)"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$client_project" -B "$work/cmake-client" "${generator[@]}" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCLIENT_SOURCE="$client_source" \
  -DCLIENT_CXX_SOURCE="$client_cxx_source" >/dev/null
cmake --build "$work/cmake-client" >/dev/null
"$work/cmake-client/client_shared" || fail "the program linked with the shared library"
"$work/cmake-client/client_static" || fail "the program linked with the static library"
"$work/cmake-client/client_cpp" || fail "the C++ program linked with the shared library"
ldd "$work/cmake-client/client_shared" | grep -q "$libdir/$soname" ||
  fail "the shared program does not load the installed library"

echo "--- building through pkg-config"
export PKG_CONFIG_PATH=$libdir/pkgconfig
cc -std=c11 -o "$work/pkg-client" "$client_source" $(pkg-config --cflags --libs AVLDupTree)
LD_LIBRARY_PATH=$libdir "$work/pkg-client" || fail "the program built through pkg-config"
c++ -std=c++20 -o "$work/pkg-cpp-client" "$client_cxx_source" $(pkg-config --cflags --libs AVLDupTree)
LD_LIBRARY_PATH=$libdir "$work/pkg-cpp-client" || fail "the C++ program built through pkg-config"

echo "--- including the header by its first install layout's name"
printf '#include "library/AVLDupTree.h"\nint main(void) { return AVLDupGetTreeCount(NULL) != 0; }\n' \
  >"$work/old-name.c"
cc -std=c11 -o "$work/old-name" "$work/old-name.c" $(pkg-config --cflags --libs AVLDupTree)
LD_LIBRARY_PATH=$libdir "$work/old-name" || fail "the program including library/AVLDupTree.h"

echo "installed library works from C and C++ through CMake and pkg-config"

#!/usr/bin/env bash
# Installs the Debian packages the project needs, by group:
#   run   what building and running the program Main needs
#   test  what the tests, benchmarks, fuzzing and storms need beyond that
# Usage: install-deps.sh [--list] [GROUP...]; no group means every group.
# With --list it prints the groups' packages, one a line, and installs
# nothing. Does nothing when all of them are present. Runs apt-get as root,
# or through sudo for an ordinary user.
set -euo pipefail

run_packages=(
  # build
  cmake g++ pkg-config ninja-build
  # Xlib, for the X11 parts of the display backend
  libx11-dev
  # windows, input, clipboard
  libsdl2-dev
  # 2D drawing, text, fonts
  libcairo2-dev libpango1.0-dev libfontconfig-dev fontconfig fonts-dejavu-core
  # colour emoji
  fonts-noto-color-emoji
  # the scripts keys are typed in: Noto for the major ones (Devanagari,
  # Bengali, Tamil, Thai...), a compact font for Chinese, Japanese, Korean
  fonts-noto-core fonts-wqy-microhei
  # exported pictures: PNG files of any width, written row by row
  libpng-dev
  # the pairs file's type, known to the desktop
  shared-mime-info
)

test_packages=(
  # a font with CJK characters, for the tests of the fallback for missing glyphs
  fonts-wqy-zenhei
  # a Devanagari font, for the tests of shaping
  fonts-lohit-deva
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # checking the shared tree library's ABI against its baseline (abidw, abidiff)
  abigail-tools
  # the benchmark's contenders: Boost.Intrusive and abseil's B-tree
  libboost-dev libabsl-dev
  # desktop end-to-end tests
  xvfb xdotool imagemagick x11-utils
  # a window manager for the end-to-end tests of dialogs
  openbox
  # another program's clipboard, large texts sent in pieces, for the clipboard tests
  xclip
  # fuzzing: clang, its libFuzzer and sanitizer runtimes, llvm-symbolizer
  clang libclang-rt-14-dev llvm
  # checking the installed desktop entry
  desktop-file-utils
  # xmllint, which checks that an exported SVG is well-formed
  libxml2-utils
)

list_only=false
if [ "${1:-}" = "--list" ]; then
  list_only=true
  shift
fi
groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then
  groups=(run test)
fi
packages=()
for group in "${groups[@]}"; do
  case "$group" in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${test_packages[@]}") ;;
    *)
      echo "usage: $0 [--list] [run] [test]" >&2
      exit 2
      ;;
  esac
done
if $list_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Waits for another package run (a second build on the same machine) to end.
lock_wait=(-o DPkg::Lock::Timeout=900)
"${as_root[@]}" apt-get "${lock_wait[@]}" update -q
"${as_root[@]}" apt-get "${lock_wait[@]}" install -y -q --no-install-recommends "${missing[@]}"

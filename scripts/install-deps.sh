#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Does nothing when all of them are present. Runs apt-get as root, or
# through sudo for an ordinary user.
set -euo pipefail

packages=(
  # build
  cmake g++ pkg-config ninja-build
  # windows, input, clipboard
  libsdl2-dev
  # 2D drawing, text, fonts
  libcairo2-dev libpango1.0-dev libfontconfig-dev fontconfig fonts-dejavu-core
  # colour emoji
  fonts-noto-color-emoji
  # a font with CJK characters, for the tests of the fallback for missing glyphs
  fonts-wqy-zenhei
  # a Devanagari font, for the tests of shaping
  fonts-lohit-deva
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the benchmark's contenders: Boost.Intrusive and abseil's B-tree
  libboost-dev libabsl-dev
  # desktop end-to-end tests
  xvfb xdotool imagemagick x11-utils libx11-dev
  # a window manager for the end-to-end tests of dialogs
  openbox
  # fuzzing: clang, its libFuzzer and sanitizer runtimes, llvm-symbolizer
  clang libclang-rt-14-dev llvm
  # checking the installed desktop entry
  desktop-file-utils
)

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

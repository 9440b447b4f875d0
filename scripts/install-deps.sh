#!/usr/bin/env bash
# Installs the Debian packages that are missing. Safe to run again: apt-get skips what is
# already there.
#   scripts/install-deps.sh             everything: the program, its tests, benchmarks and fuzzers
#   scripts/install-deps.sh --program   only what the program needs to build and run
set -euo pipefail

program=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # Qt 6 and its QML modules
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  qt6-qpa-plugins qt6-image-formats-plugins libgl-dev
  qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qtquick-window
  qml6-module-qtqml-workerscript qml6-module-qtquick-templates qml6-module-qt-labs-folderlistmodel
  qml6-module-qtqml-models qml6-module-qt5compat-graphicaleffects
  # libraries
  qcoro-qt6-dev libplist-dev libplist++-dev libheif-dev
  # fonts
  fonts-inter fonts-dejavu-core fonts-material-design-icons-iconfont
  # the administrator password prompt of the maintenance commands (polkit)
  pkexec
)

tests=(
  git
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev qml6-module-qttest libplist-utils
  # the fuzz test of the image header readers (libFuzzer)
  clang libclang-rt-14-dev
  # tools used by tests (fake processes, shells) and the offscreen renderer
  procps xvfb xauth
  # a private session bus for the test of revealing files in the file manager
  dbus-daemon
  # the screen-reader test: the AT-SPI bus and registry, pyatspi (Debian's python3), a session bus
  at-spi2-core python3-pyatspi dbus-x11
  # the validators of the installed desktop entry and metainfo
  desktop-file-utils appstream
)

packages=("${program[@]}")
if [ "${1:-}" != "--program" ]; then packages+=("${tests[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the benchmarks and the
# application need. Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # Qt 6 and its QML modules
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  qt6-qpa-plugins qt6-image-formats-plugins libgl-dev
  qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qtquick-window
  qml6-module-qtqml-workerscript qml6-module-qtquick-templates qml6-module-qt-labs-folderlistmodel
  qml6-module-qtqml-models qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  # libraries
  qcoro-qt6-dev libplist-dev libplist++-dev libplist-utils libheif-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # the fuzz test of the image header readers (libFuzzer)
  clang libclang-rt-14-dev
  # fonts
  fonts-inter fonts-dejavu-core fonts-material-design-icons-iconfont
  # tools used by tests (fake processes, shells) and the offscreen renderer
  procps xvfb xauth
  # a private session bus for the test of revealing files in the file manager
  dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

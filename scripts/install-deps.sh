#!/usr/bin/env bash
# Installs the Debian packages that are missing. Safe to run again: nothing is done when all
# are there.
#   scripts/install-deps.sh             everything: the program, its tests, benchmarks and fuzzers
#   scripts/install-deps.sh --program   only what the program needs to build and run
# The names are Debian 12's ("bookworm"); another distribution needs its own names for the
# same packages. As root (a container, CI) it runs apt-get itself; as another user it says
# once which packages are missing and why, then installs them through sudo apt-get, which
# asks for that user's password.
set -euo pipefail

program=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # Qt 6 and its QML modules
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  # Qt Quick's own accessible item, which the kit gives progress bars' values with
  qt6-declarative-private-dev
  qt6-qpa-plugins qt6-image-formats-plugins libgl-dev
  qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qtquick-window
  qml6-module-qtqml-workerscript qml6-module-qtquick-templates qml6-module-qt-labs-folderlistmodel
  qml6-module-qtqml-models qml6-module-qt5compat-graphicaleffects
  # libraries
  # (libheif1 is opened at the first HEIF image, not linked: named here as well as its headers)
  qcoro-qt6-dev libplist-dev libplist++-dev libheif-dev libheif1
  # compressed icons (.svgz) are inflated with a bound before Qt sees them
  zlib1g-dev
  # the Unicode properties of characters that draw nothing (the ICU that Qt links)
  libicu-dev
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
  # tools used by tests (fake processes, shells, the QML check's wrapper) and the offscreen renderer
  procps python3 xvfb xauth
  # a private session bus for the test of revealing files in the file manager
  dbus-daemon
  # the screen-reader test: the AT-SPI bus and registry, pyatspi (Debian's python3), a session bus
  at-spi2-core python3-pyatspi dbus-x11
  # the validators of the installed desktop entry and metainfo, and GLib's gio, which loads
  # the entry as the desktop's menus do
  desktop-file-utils appstream libglib2.0-bin
)

packages=("${program[@]}")
purpose="to build and run Ormelin"
if [ "${1:-}" != "--program" ]; then
  packages+=("${tests[@]}")
  purpose="to build and run Ormelin and its tests"
fi

# One query for all. A package counts as installed once dpkg has configured it, also while
# its triggers are still to run ("triggers-pending", "triggers-awaited", as while another
# apt-get works); one only unpacked, half-configured or half-installed does not.
declare -A installed=()
while read -r name _want _flag status; do
  case "$status" in
    installed|triggers-pending|triggers-awaited) installed[$name]=1 ;;
  esac
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
  echo "These Debian 12 packages are needed $purpose and are missing: ${missing[*]}" >&2
  echo "This system has no apt-get: install the same packages with its own package manager." >&2
  exit 1
fi
if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
  exit 0
fi
if ! command -v sudo >/dev/null 2>&1; then
  echo "These Debian packages are needed $purpose and are missing: ${missing[*]}" >&2
  echo "Install them as root, then run this again:" >&2
  echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "These Debian packages are needed $purpose and are missing: ${missing[*]}" >&2
echo "Installing them with sudo apt-get (sudo may ask for your password)." >&2
sudo apt-get update
sudo apt-get install -y --no-install-recommends "${missing[@]}"

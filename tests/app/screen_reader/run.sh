#!/usr/bin/env bash
# The screen-reader test (screen_reader_test.py) as a screen reader meets the window: under
# Xvfb, a display of its own, on a private session bus that starts the AT-SPI bus and
# registry, with a temporary home and runtime folder, so nothing of the machine's own session
# is read or changed.
#   run.sh WALKER     WALKER: the built ormelin_state_walker
# Exits 77 (skipped) only when the AT-SPI registry cannot start.
set -euo pipefail
walker=$1
here=$(cd "$(dirname "$0")" && pwd)

for tool in xvfb-run dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || { echo "screen reader test: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 1; }
done
# Debian's own Python: pyatspi is a Debian package, not one of pip's.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "screen reader test: pyatspi is missing (bash scripts/install-deps.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/ormelin-screen-reader.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state" \
  XDG_CACHE_HOME="$work/home/.cache" QML_DISK_CACHE_PATH="$work/qmlcache"
export MESA_SHADER_CACHE_DISABLE=true
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_QPA_PLATFORM

status=0
xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
  dbus-run-session -- /usr/bin/python3 "$here/screen_reader_test.py" "$walker" || status=$?
exit "$status"

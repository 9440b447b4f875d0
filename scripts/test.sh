#!/usr/bin/env bash
# Installs what is missing (through sudo when run as a user, see install-deps.sh), builds
# and runs every test as the user who ran this: scripts/test.sh [--sanitize]
# With --sanitize the suite is built with -fsanitize=address,undefined in build-asan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  bash scripts/build.sh --sanitize "$build"
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  build=build
  bash scripts/build.sh "$build"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

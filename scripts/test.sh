#!/usr/bin/env bash
# Installs what is missing (through sudo when run as a user, see install-deps.sh), builds
# and runs every test as the user who ran this, then names each skipped test with its
# reason: scripts/test.sh [--sanitize]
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
# After ctest's summary, each skipped test with the reason it gave (from ctest's report).
report=Testing/Temporary/results.xml
rm -f -- "$build/$report"
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --output-junit "$report" || status=$?
if [ -f "$build/$report" ]; then
  python3 scripts/skipped_tests.py "$build/$report"
fi
exit "$status"

#!/usr/bin/env bash
# Configures and builds into a build folder:
#   scripts/build.sh [--sanitize] [build-dir]   the program, tests, benchmarks and fuzzers
#   scripts/build.sh --program [build-dir] [target…]
#                                               the program and its administrator helper only
#                                               (and the targets named)
# Each folder's sources are compiled in batches (ORMELIN_UNITY_BUILD): a build from scratch
# takes far less time; a plain `cmake` configure leaves it off for one-file rebuilds.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=all
case "${1:-}" in
  --sanitize) mode=sanitize; shift ;;
  --program) mode=program; shift ;;
esac
build="${1:-build}"
shift $(( $# > 0 ? 1 : 0 ))
# A folder left by a run as root cannot be written by a user: say so before cmake fails.
for owned in "$build" "$build/CMakeCache.txt" "$build/.ninja_log"; do
  if [ -e "$owned" ] && [ ! -w "$owned" ]; then
    echo "The build folder $build belongs to another user (an earlier run as root?): give it back with" >&2
    echo "  sudo chown -R \"\$(id -u):\$(id -g)\" $build" >&2
    echo "or remove it, then run this again." >&2
    exit 1
  fi
done
case "$mode" in
  program)
    # A new folder leaves out what only the tests need (a folder already set up keeps its
    # settings); either way only the program's targets are built.
    if [ ! -f "$build/CMakeCache.txt" ]; then
      cmake -S . -B "$build" -G Ninja -DORMELIN_BUILD_TESTS=OFF -DORMELIN_BUILD_BENCH=OFF -DORMELIN_UNITY_BUILD=ON >/dev/null
    fi
    cmake --build "$build" --target ormelin ormelin-admin-helper "$@"
    ;;
  sanitize)
    # The checked build runs the tests only: the benchmarks are built once, in the plain build.
    cmake -S . -B "$build" -G Ninja -DORMELIN_SANITIZE=ON -DORMELIN_BUILD_TESTS=ON -DORMELIN_BUILD_BENCH=OFF \
      -DORMELIN_UNITY_BUILD=ON >/dev/null
    cmake --build "$build"
    ;;
  all)
    cmake -S . -B "$build" -G Ninja -DORMELIN_SANITIZE=OFF -DORMELIN_BUILD_TESTS=ON -DORMELIN_BUILD_BENCH=ON \
      -DORMELIN_UNITY_BUILD=ON >/dev/null
    cmake --build "$build"
    ;;
esac

#!/usr/bin/env bash
# Configures and builds into a build folder:
#   scripts/build.sh [--sanitize] [build-dir]   the program, tests, benchmarks and fuzzers
#   scripts/build.sh --program [build-dir]      the program and its administrator helper only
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
case "$mode" in
  program)
    # A new folder leaves out what only the tests need (a folder already set up keeps its
    # settings); either way only the program's targets are built.
    if [ ! -f "$build/CMakeCache.txt" ]; then
      cmake -S . -B "$build" -G Ninja -DORMELIN_BUILD_TESTS=OFF -DORMELIN_BUILD_BENCH=OFF -DORMELIN_UNITY_BUILD=ON >/dev/null
    fi
    cmake --build "$build" --target ormelin ormelin-admin-helper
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

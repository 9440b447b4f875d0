#!/usr/bin/env bash
# Configures and builds into a build folder: scripts/build.sh [--sanitize] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=OFF
bench=ON
# The checked build runs the tests only: the benchmarks are built once, in the plain build.
if [ "${1:-}" = "--sanitize" ]; then sanitize=ON; bench=OFF; shift; fi
build="${1:-build}"
cmake -S . -B "$build" -G Ninja -DORMELIN_SANITIZE="$sanitize" -DORMELIN_BUILD_BENCH="$bench" >/dev/null
cmake --build "$build"

#!/usr/bin/env bash
# Configures and builds into a build folder: scripts/build.sh [--sanitize] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=OFF
if [ "${1:-}" = "--sanitize" ]; then sanitize=ON; shift; fi
build="${1:-build}"
cmake -S . -B "$build" -G Ninja -DORMELIN_SANITIZE="$sanitize" >/dev/null
cmake --build "$build"

#!/usr/bin/env bash
# Installs what is missing, builds and starts the application. Extra arguments go to it,
# e.g. scripts/run.sh --module "Disk Map". Without a display: QT_QPA_PLATFORM=offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then bash scripts/install-deps.sh; fi
bash scripts/build.sh build
exec ./build/src/app/ormelin "$@"

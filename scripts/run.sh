#!/usr/bin/env bash
# Installs what the program needs, builds only the program and starts it. Extra arguments
# go to it, e.g. scripts/run.sh --module "Disk Map". Without a display: QT_QPA_PLATFORM=offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then bash scripts/install-deps.sh --program; fi
bash scripts/build.sh --program build
exec ./build/src/app/ormelin "$@"

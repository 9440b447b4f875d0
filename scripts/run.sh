#!/usr/bin/env bash
# Installs what the program needs (through sudo when run as a user, see install-deps.sh),
# builds only the program and starts it as the user who ran this. Extra arguments go to it,
# e.g. scripts/run.sh --module "Disk Map". Without a display: --screenshot FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --program
bash scripts/build.sh --program build
exec ./build/src/app/ormelin "$@"

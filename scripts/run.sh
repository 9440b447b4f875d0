#!/usr/bin/env bash
# Installs what the program needs (through sudo when run as a user, see install-deps.sh),
# builds only the program and starts it as the user who ran this. Extra arguments go to it,
# e.g. scripts/run.sh --module "Disk Map". Without a display: --screenshot FILE (a relative
# FILE is taken from the folder this was run in).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh" --program
bash "$here/scripts/build.sh" --program build
exec "$here/build/src/app/ormelin" "$@"

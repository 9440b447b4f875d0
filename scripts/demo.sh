#!/usr/bin/env bash
# Builds the program and a demo home folder and system root in /tmp/ormelin-demo, then starts
# the program on them, so nothing of the real home, Trash or settings is touched.
#   scripts/demo.sh [program arguments…]     e.g. scripts/demo.sh --module "Deep Clean"
# DEMO_DIR chooses another folder, DEMO_BUILD another build folder; DEMO_FRESH=1 writes the
# demo tree anew first.
# Without a display: scripts/demo.sh --screenshot shot.png
set -euo pipefail
cd "$(dirname "$0")/.."
demo="${DEMO_DIR:-/tmp/ormelin-demo}"
build="${DEMO_BUILD:-build}"

# Only the program and the demo tree builder: the tests' packages need not be installed.
bash scripts/build.sh --program "$build" ormelin-demo-tree

# Only a folder the demo builder wrote (it holds the marker) is ever cleared.
if [ "${DEMO_FRESH:-0}" = 1 ] && [ -f "$demo/.ormelin-demo" ]; then
    rm -rf -- "$demo"
fi
eval "$("./$build/tools/ormelin-demo-tree" "$demo")"
echo "HOME=$HOME ORMELIN_SYSTEM_ROOT=$ORMELIN_SYSTEM_ROOT XDG_DATA_HOME=$XDG_DATA_HOME" >&2
exec "./$build/src/app/ormelin" "$@"

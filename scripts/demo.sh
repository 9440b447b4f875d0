#!/usr/bin/env bash
# Builds the program and a demo home folder and system root in a folder of the user's own
# (ormelin-demo in the cache folder, $XDG_CACHE_HOME or ~/.cache), then starts the program
# on them, so nothing of the real home, Trash or settings is touched. The tree is written at
# the first start and kept after it, with what was cleaned or changed in it.
#   scripts/demo.sh [program arguments…]     e.g. scripts/demo.sh --module "Deep Clean"
# DEMO_DIR chooses another folder, DEMO_BUILD another build folder (relative to the clone);
# DEMO_FRESH=1 writes the demo tree anew first.
# Without a display: scripts/demo.sh --screenshot shot.png (a relative name is taken from the
# folder this was run in).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
demo="${DEMO_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ormelin-demo}"
build="${DEMO_BUILD:-build}"
case "$build" in /*) built="$build" ;; *) built="$here/$build" ;; esac

# Only the program and the demo tree builder: the tests' packages need not be installed.
bash "$here/scripts/build.sh" --program "$build" ormelin-demo-tree

# The demo folder is the user's alone: made for nobody else to enter, and one that another
# user made or may write is refused, as what it holds would become the demo's home.
mkdir -p -- "$(dirname -- "$demo")"
mkdir -m 700 -- "$demo" 2>/dev/null || true
if [ -L "$demo" ] || [ ! -d "$demo" ] || [ ! -O "$demo" ] || [ -n "$(find "$demo" -maxdepth 0 -perm /022)" ]; then
    echo "$demo is not a folder of yours alone (another user's, or one others may write):" \
         "choose another with DEMO_DIR=…" >&2
    exit 1
fi
# Only a folder the demo builder wrote (it holds the marker) is ever cleared.
if [ "${DEMO_FRESH:-0}" = 1 ] && [ -f "$demo/.ormelin-demo" ]; then
    rm -rf -- "$demo"
    mkdir -m 700 -- "$demo"
fi
# The builder's values are read as data (NAME=VALUE, each ended by a NUL byte), never run:
# nothing of the folder's path is taken for a command.
mapfile -d '' values < <("$built/tools/ormelin-demo-tree" --keep --null "$demo")
wait "$!"
for value in "${values[@]}"; do
    case "${value%%=*}" in
        HOME | ORMELIN_SYSTEM_ROOT | XDG_DATA_HOME | XDG_CONFIG_HOME | XDG_CACHE_HOME) export "$value" ;;
        *) echo "ormelin-demo-tree gave a value this script does not know: ${value%%=*}" >&2; exit 1 ;;
    esac
done
echo "DEMO_FRESH=1 writes it anew" >&2
echo "HOME=$HOME ORMELIN_SYSTEM_ROOT=$ORMELIN_SYSTEM_ROOT XDG_DATA_HOME=$XDG_DATA_HOME" >&2
exec "$built/src/app/ormelin" "$@"

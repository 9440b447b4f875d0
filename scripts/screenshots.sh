#!/usr/bin/env bash
# Remakes the pictures in docs/screenshots from the lists in scripts/screenshots.d, each
# in a fresh demo tree, rendered offscreen:
#   scripts/screenshots.sh [NAME-PATTERN]        e.g. scripts/screenshots.sh 'deep-clean*'
# A list line is   name|module|home|step|step|…
#   home: demo (a fresh demo home and system root), real (this user's own home, for shots
#         that show this machine; use only steps that look, never ones that clean)
#   step: what `ormelin --step` takes: press:NAME, double:NAME, right:NAME, hover:NAME,
#         wait:NAME, gone:NAME, type:NAME=TEXT, sleep:MS (object names of the screens)
# SHOTS_BUILD chooses the build folder (default build), SHOTS_OUT the folder the pictures go
# to (default docs/screenshots) and SHOTS_SIZE the window's size, as WIDTHxHEIGHT (default
# the window's own; 980x640 is the smallest it allows):
#   SHOTS_OUT=/tmp/narrow SHOTS_SIZE=980x640 scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${SHOTS_BUILD:-build}"
pattern="${1:-*}"
out="${SHOTS_OUT:-docs/screenshots}"

bash scripts/build.sh --program "$build" ormelin-demo-tree >/dev/null
mkdir -p "$out"

shoot() {
    local name=$1 module=$2 home=$3
    shift 3
    local work
    work=$(mktemp -d /tmp/ormelin-shot.XXXXXX)
    local args=(--screenshot "$out/$name.png" --module "$module")
    # Qt's own option: the window takes this size when it is first shown.
    if [ -n "${SHOTS_SIZE:-}" ]; then args=(-qwindowgeometry "$SHOTS_SIZE" "${args[@]}"); fi
    for step in "$@"; do args+=(--step "$step"); done
    (
        case "$home" in
            demo)
                mapfile -d '' values < <("$build/tools/ormelin-demo-tree" --null "$work/demo" 2>/dev/null)
                wait "$!"
                export "${values[@]}" ;;
            real) ;;
            *) echo "$name: unknown home '$home'" >&2; exit 2 ;;
        esac
        QT_QPA_PLATFORM=offscreen "$build/src/app/ormelin" "${args[@]}"
    ) && status=0 || status=$?
    chmod -R u+rwX "$work" 2>/dev/null || true
    rm -rf -- "$work"
    if [ "$status" = 0 ]; then echo "$out/$name.png"; else echo "$name: failed ($status)" >&2; failed=1; fi
}

failed=0
for list in scripts/screenshots.d/*.shots; do
    while IFS= read -r line || [ -n "$line" ]; do
        case "$line" in ''|'#'*) continue ;; esac
        IFS='|' read -ra fields <<<"$line"
        # shellcheck disable=SC2053
        [[ ${fields[0]} == $pattern ]] || continue
        shoot "${fields[@]}"
    done <"$list"
done
exit "$failed"

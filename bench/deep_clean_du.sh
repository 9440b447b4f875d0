#!/bin/sh
# The Deep Clean scan in the window against `du -s` of the folders it scans, on one generated
# home whose cache folder holds FOLDERS small folders of one file each, with a warm cache.
# Prints the window's time from the press on "Scan" to the ready results (median of RUNS
# scans, by deep_clean_gui_block), du's time (median of RUNS), their ratio, and the scan's
# progress updates a second, longest block of the GUI thread and peak memory.
#
#   bench/deep_clean_du.sh [BUILD_DIR] [TREE_DIR] [FOLDERS]
#
# BUILD_DIR defaults to build/ of the checkout (deep_clean_bench and deep_clean_gui_block
# are built there); TREE_DIR to /tmp/ormelin-cache-tree (generated once, reused afterwards);
# FOLDERS to 100,000. RUNS (5) can be set in the environment.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
tree=${2:-/tmp/ormelin-cache-tree}
folders=${3:-100000}
runs=${RUNS:-5}

for target in deep_clean_bench deep_clean_gui_block; do
    [ -x "$build/bench/$target" ] || ninja -C "$build" "$target" >/dev/null
done
if [ ! -d "$tree" ]; then
    "$build/bench/deep_clean_bench" generate "$tree" --cache-folders "$folders"
fi

# The folders the junk scanners read that exist in the tree (the window's Trash lies in a
# folder of its own).
set --
for folder in "$tree/home/Library/Caches" "$tree/home/.cache" "$tree/home/Library/Logs" "$tree/home/Library/Mail" \
              "$tree/home/Library/Developer" "$tree/home/Downloads" "$tree/root/Applications"; do
    [ -d "$folder" ] && set -- "$@" "$folder"
done
echo "tree: $tree ($(ls "$tree/home/.cache" | wc -l) entries in the cache folder); scanned: $*"
du -s -B1 "$@" >/dev/null  # warms the cache

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

du_ms=$(
    i=0
    while [ "$i" -lt "$runs" ]; do
        start=$(date +%s%N)
        du -s -B1 "$@" >/dev/null
        end=$(date +%s%N)
        echo $(((end - start) / 1000000))
        i=$((i + 1))
    done | median
)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
ORMELIN_BENCH_HOME="$tree/home" ORMELIN_BENCH_ROOT="$tree/root" QT_QPA_PLATFORM=offscreen \
    "$build/bench/deep_clean_gui_block" "$runs" >"$log" 2>/dev/null
ours_ms=$(awk '$1 ~ /^[0-9]+$/ { print $2 }' "$log" | median)
rate=$(awk '$1 ~ /^[0-9]+$/ { if ($4 > m) m = $4 } END { print m }' "$log")
block=$(awk '$1 ~ /^[0-9]+$/ { if ($7 > m) m = $7 } END { print m }' "$log")
block_cpu=$(awk '$1 ~ /^[0-9]+$/ { if ($8 > m) m = $8 } END { print m }' "$log")
peak=$(awk '$1 ~ /^[0-9]+$/ && NR == 2 { print $10 }' "$log")

echo "window, press to ready: median $ours_ms ms of $runs scans"
echo "du -s -B1:              median $du_ms ms of $runs runs"
awk -v ours="$ours_ms" -v du="$du_ms" 'BEGIN { printf "ratio window/du: %.2f\n", ours / du }'
echo "progress: at most $rate updates/s; longest GUI block during a scan: $block ms ($block_cpu ms of its own processor time); peak memory after the first scan: $peak MB"

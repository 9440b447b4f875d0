#!/bin/sh
# The Deep Clean scan in the window against `du -s` of the folders it scans, on one generated
# home whose cache folder holds FOLDERS small folders of one file each, with a warm cache.
# Prints the window's time from the press on "Scan" to the ready results and the processor
# time the whole program spent meanwhile (median of RUNS scans, by deep_clean_gui_block),
# du's wall-clock and processor time (median of RUNS), their ratios, and the scan's progress
# updates a second, longest block of the GUI thread and peak memory; and, on opening the
# screen, how long its folder permission probe took and the GUI thread's longest block meanwhile.
#
#   bench/deep_clean_du.sh [BUILD_DIR] [TREE_DIR] [FOLDERS]
#
# BUILD_DIR defaults to build/ of the checkout (deep_clean_bench and deep_clean_gui_block
# are built there); TREE_DIR to /tmp/ormelin-cache-tree (generated once, reused afterwards);
# FOLDERS to 100,000. RUNS (5) and NICE (0; as in bench/compare.sh, each measured program
# then runs in a session group of its own at that niceness) can be set in the environment.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
tree=${2:-/tmp/ormelin-cache-tree}
folders=${3:-100000}
runs=${RUNS:-5}
nice=${NICE:-0}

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

# Each measured program runs at the niceness asked for, in a session group of its own where
# the kernel groups by session (see bench/compare.sh).
grouped=0
if [ "$nice" != 0 ] && setsid -w sh -c 'echo "$0" >/proc/self/autogroup' "$nice" 2>/dev/null; then
    grouped=1
fi
prioritised() {
    if [ "$grouped" = 1 ]; then
        setsid -w sh -c 'echo "$0" >/proc/self/autogroup && exec nice -n "$0" "$@"' "$nice" "$@"
    else
        nice -n "$nice" "$@"
    fi
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

times=$(mktemp)
log=$(mktemp)
trap 'rm -f "$log" "$times"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
    if [ "$grouped" = 1 ]; then
        /usr/bin/time -f "%e %U %S" -o "$times.one" \
            setsid -w sh -c 'echo "$0" >/proc/self/autogroup && exec nice -n "$0" "$@"' "$nice" du -s -B1 "$@" >/dev/null
    else
        /usr/bin/time -f "%e %U %S" -o "$times.one" nice -n "$nice" du -s -B1 "$@" >/dev/null
    fi
    cat "$times.one" >>"$times"
    i=$((i + 1))
done
rm -f "$times.one"
du_ms=$(awk '{ print $1 * 1000 }' "$times" | median)
du_cpu_ms=$(awk '{ print ($2 + $3) * 1000 }' "$times" | median)

ORMELIN_BENCH_HOME="$tree/home" ORMELIN_BENCH_ROOT="$tree/root" QT_QPA_PLATFORM=offscreen \
    prioritised "$build/bench/deep_clean_gui_block" "$runs" >"$log" 2>/dev/null
ours_ms=$(awk '$1 ~ /^[0-9]+$/ { print $2 }' "$log" | median)
ours_cpu_ms=$(awk '$1 ~ /^[0-9]+$/ { print $3 }' "$log" | median)
rate=$(awk '$1 ~ /^[0-9]+$/ { if ($5 > m) m = $5 } END { print m }' "$log")
block=$(awk '$1 ~ /^[0-9]+$/ { if ($8 > m) m = $8 } END { print m }' "$log")
block_cpu=$(awk '$1 ~ /^[0-9]+$/ { if ($9 > m) m = $9 } END { print m }' "$log")
peak=$(awk '$1 ~ /^[0-9]+$/ && NR == 2 { print $11 }' "$log")
probe=$(awk '$1 ~ /^[0-9]+$/ { print $13 }' "$log" | median)
open_block=$(awk '$1 ~ /^[0-9]+$/ { if ($14 > m) m = $14 } END { print m }' "$log")
open_cpu=$(awk '$1 ~ /^[0-9]+$/ { if ($15 > m) m = $15 } END { print m }' "$log")

printf '%-40s %-7s %8s %7s %9s %9s\n' "Deep Clean scan, $folders cache folders" "tool" "time s" "cpu s" "ours/tool" "cpu ratio"
awk -v ours="$ours_ms" -v cpu="$ours_cpu_ms" -v du="$du_ms" -v ducpu="$du_cpu_ms" 'BEGIN {
    printf "%-40s %-7s %8.3f %7.3f %9.2f %9.2f\n", "(median of the runs)", "window", ours / 1000, cpu / 1000, 1, 1
    printf "%-40s %-7s %8.3f %7.3f %9.2f %9.2f\n", "", "du", du / 1000, ducpu / 1000, ours / du, cpu / ducpu }'
echo "window, press to ready: median $ours_ms ms ($ours_cpu_ms ms of processor time) of $runs scans; du -s -B1: median $du_ms ms ($du_cpu_ms ms) of $runs runs"
echo "progress: at most $rate updates/s; longest GUI block during a scan: $block ms ($block_cpu ms of its own processor time); peak memory after the first scan: $peak MB"
echo "opening Deep Clean: its folder permission probe answered after a median of $probe ms, on a worker; longest GUI block meanwhile: $open_block ms ($open_cpu ms of its own processor time)"

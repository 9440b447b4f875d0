#!/bin/sh
# Opening Deep Clean on a home whose cache folder holds FOLDERS small folders of one file each
# (the tree of bench/deep_clean_du.sh): first the whole scan of that home against `du -s`,
# with its peak memory and the permission probe's time (deep_clean_du.sh, which generates
# the tree when it is missing), then the program's start to the first frame of its window
# shown on Deep Clean, offscreen, on that home and on an empty one (first_frame_bench, RUNS
# starts of each per round, the two taken in turn for ROUNDS rounds, warm cache; medians of
# every start).
#
#   bench/deep_clean_open.sh [BUILD_DIR] [TREE_DIR] [FOLDERS]
#
# Defaults as in deep_clean_du.sh, which also takes RUNS (5 here too) and NICE; ROUNDS (3)
# can be set in the environment.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
tree=${2:-/tmp/ormelin-cache-tree}
folders=${3:-100000}

sh "$here/bench/deep_clean_du.sh" "$build" "$tree" "$folders"
echo

runs=${RUNS:-5}
rounds=${ROUNDS:-3}
[ -x "$build/bench/first_frame_bench" ] || ninja -C "$build" first_frame_bench >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

empty=$(mktemp)
large=$(mktemp)
trap 'rm -f "$empty" "$large"' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
round=0
while [ "$round" -lt "$rounds" ]; do
    env -u ORMELIN_BENCH_HOME -u ORMELIN_BENCH_ROOT "$build/bench/first_frame_bench" "$runs" "Deep Clean" >>"$empty"
    ORMELIN_BENCH_HOME="$tree/home" ORMELIN_BENCH_ROOT="$tree/root" \
        "$build/bench/first_frame_bench" "$runs" "Deep Clean" >>"$large"
    round=$((round + 1))
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# "run  N: start to first frame  X ms (inside the process  Y ms, processor time  Z ms)"
figure() { awk -v field="$2" '$1 == "run" { gsub(/[(),]/, ""); print $field }' "$1" | median; }
printf '%-44s %12s %12s %12s\n' "Deep Clean's first frame (median of $((runs * rounds)))" "start ms" "inside ms" "cpu ms"
printf '%-44s %12s %12s %12s\n' "empty home" "$(figure "$empty" 7)" "$(figure "$empty" 12)" "$(figure "$empty" 16)"
printf '%-44s %12s %12s %12s\n' "home with $(ls "$tree/home/.cache" | wc -l) cache folders" \
    "$(figure "$large" 7)" "$(figure "$large" 12)" "$(figure "$large" 16)"

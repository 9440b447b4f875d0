#!/bin/sh
# A comb of LEVELS nested folders with 255-byte names and three empty folders beside each
# one (12,000 folders, 49 MB on the disk and 768 KB of path at the bottom for 3,000 levels,
# far deeper than PATH_MAX), measured two ways, each with and without the comb, the runs
# taken in turn:
#   size:       `tree_size_bench measure` (the allocated-size walk the junk scanners use) of
#               the comb, and of an empty folder for "without"; du -s -B1 of the comb too;
#   Deep Clean: a scan through the window, offscreen (`deep_clean_gui_block`, its findings
#               left in place), of a home whose ~/.cache holds CACHE small folders, and the
#               comb beside them for "with".
# Prints every run's wall time and peak memory (maximum resident set), the medians, and
# how much more the peak is with the comb: the goal is at most 30 MB more, each run ending.
#
#   bench/deep_comb.sh [BUILD_DIR] [WORK_DIR] [LEVELS]
#
# BUILD_DIR defaults to build/ of the checkout; WORK_DIR to /tmp/ormelin-comb, where the comb
# and the home are made once and kept; LEVELS to 3,000. RUNS (3) and CACHE (1,000) can be set
# in the environment, and LIMIT_MB, a cap on each measured program's address space (for a
# build whose walk would take all the memory; a run that hits it is shown as failed).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
work=${2:-/tmp/ormelin-comb}
levels=${3:-3000}
runs=${RUNS:-3}
cache=${CACHE:-1000}
limit=${LIMIT_MB:-}

for target in tree_size_bench deep_clean_bench deep_clean_gui_block; do
    [ -x "$build/bench/$target" ] || ninja -C "$build" "$target" >/dev/null
done
mkdir -p "$work"
comb=$work/comb-$levels
tree=$work/home-$cache
empty=$work/empty
mkdir -p "$empty"

# Builds the comb level by level through descriptors (no path of it is ever named whole).
make_comb() {
    python3 - "$1" "$2" <<'PY'
import os, sys
root, levels = sys.argv[1], int(sys.argv[2])
os.makedirs(root)
fd = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
for _ in range(levels):
    for sibling in "abd":
        os.mkdir(sibling * 255, dir_fd=fd)
    os.mkdir("c" * 255, dir_fd=fd)
    below = os.open("c" * 255, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
    os.close(fd)
    fd = below
os.close(fd)
PY
}
[ -d "$comb" ] || make_comb "$comb" "$levels"
[ -d "$tree" ] || "$build/bench/deep_clean_bench" generate "$tree" --cache-folders "$cache" >/dev/null
in_cache=$tree/home/.cache/comb
# The comb goes back where it is kept however the script ends.
trap '[ -d "$in_cache" ] && mv "$in_cache" "$comb"; rm -rf "$work/tmp"' EXIT

# Runs a program with the cap, printing "SECONDS PEAK_KB STATUS" on the last line of $out.
measure() {
    out=$1
    shift
    set +e
    if [ -n "$limit" ]; then
        /usr/bin/time -f "%e %M" -o "$out.time" sh -c 'ulimit -v "$0" && exec "$@"' "$((limit * 1024))" "$@" >"$out" 2>&1
    else
        /usr/bin/time -f "%e %M" -o "$out.time" "$@" >"$out" 2>&1
    fi
    status=$?
    set -e
    echo "$(tail -n 1 "$out.time") $status" >>"$out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

results=$(mktemp)
out=$(mktemp)
du_size=$(du -s -B1 "$comb" | cut -f1)
printf '%-12s %-8s %-4s %9s %9s %s\n' "measure" "comb" "run" "time s" "peak MB" "result"
i=1
while [ "$i" -le "$runs" ]; do
    for with in without with; do
        target=$empty
        [ "$with" = with ] && target=$comb
        measure "$out" "$build/bench/tree_size_bench" measure "$target"
        set -- $(tail -n 1 "$out")
        result=$(head -n 1 "$out" | cut -f1)
        [ "$3" = 0 ] || result="failed: $(head -n 1 "$out")"
        [ "$with" = with ] && [ "$3" = 0 ] && [ "$result" != "$du_size" ] && result="$result, du $du_size"
        printf '%-12s %-8s %-4s %9.2f %9.1f %s\n' size "$with" "$i" "$1" "$(echo "$2" | awk '{ print $1 / 1024 }')" "$result"
        [ "$3" = 0 ] && echo "size $with $1 $2" >>"$results"

        [ "$with" = with ] && mv "$comb" "$in_cache"
        rm -rf "$work/tmp" && mkdir -p "$work/tmp"
        TMPDIR=$work/tmp ORMELIN_BENCH_SCAN_ONLY=1 ORMELIN_BENCH_HOME="$tree/home" ORMELIN_BENCH_ROOT="$tree/root" \
            QT_QPA_PLATFORM=offscreen measure "$out" "$build/bench/deep_clean_gui_block" 1
        [ "$with" = with ] && { [ -d "$in_cache" ] && mv "$in_cache" "$comb" || { rm -rf "$comb"; make_comb "$comb" "$levels"; }; }
        set -- $(tail -n 1 "$out")
        result="scan $(awk '$1 == 1 { print $2 " ms, found " $12 " bytes" }' "$out")"
        [ "$3" = 0 ] || result="failed: $(grep -v '^[0-9. ]*$' "$out" | grep -iE 'error|alloc|not finish|killed' | head -n 1)"
        printf '%-12s %-8s %-4s %9.2f %9.1f %s\n' "Deep Clean" "$with" "$i" "$1" "$(echo "$2" | awk '{ print $1 / 1024 }')" "$result"
        [ "$3" = 0 ] && echo "deep-clean $with $1 $2" >>"$results"
    done
    i=$((i + 1))
done
rm -f "$out" "$out.time"

echo
echo "comb: $levels levels under $comb, du -s -B1 $du_size bytes; home: $tree ($cache cache folders); medians of $runs runs"
for what in size deep-clean; do
    without=$(awk -v w="$what" '$1 == w && $2 == "without" { print $4 / 1024 }' "$results" | median)
    with=$(awk -v w="$what" '$1 == w && $2 == "with" { print $4 / 1024 }' "$results" | median)
    time_without=$(awk -v w="$what" '$1 == w && $2 == "without" { print $3 }' "$results" | median)
    time_with=$(awk -v w="$what" '$1 == w && $2 == "with" { print $3 }' "$results" | median)
    awk -v w="$what" -v a="$without" -v b="$with" -v ta="$time_without" -v tb="$time_with" 'BEGIN {
        if (b == "-") { printf "%-11s peak without the comb %.1f MB; with it no run ended\n", w, a; exit }
        printf "%-11s peak without the comb %.1f MB, with it %.1f MB: %+.1f MB; time %.2f s and %.2f s\n", w, a, b, b - a, ta, tb }'
done
rm -f "$results"

#!/usr/bin/env bash
# Every row of the README's benchmark table in one run: ours against the peer tools, on the
# same generated trees, warm cache, on all processors and pinned to two (taskset), with the
# ratio of our time to each tool's, in wall-clock time and in processor time (user + system).
#
#   bench/compare.sh [BUILD_DIR]
#
#   Disk Map tree (ENTRIES entries, default 1,000,000): our scan (disk_map_bench), gdu, ncdu
#     (export mode: streams its listing, keeps no tree), du and find (a bare walk that reads
#     no sizes); our scan must find every entry find finds.
#   Duplicates trees (bench/duplicates_tree.py at each scale of SCALES, default "1 10"): our
#     finder (duplicates_bench), jdupes and rdfind, files of more than 60 KiB; every tool's
#     groups are checked against a byte comparison.
#   Sparse tree: three files of 20 GiB holding 1 MiB of data each, two of them equal: our
#     finder only (the peers read the holes, a minute or more each).
#   Deep Clean: the window's scan of a home whose cache holds 100,000 small folders, against
#     du -s of the folders it scans (bench/deep_clean_du.sh; DEEP_CLEAN=0 leaves it out).
#   Idle memory: bench/idle_memory.sh, when there is one, prints its own rows.
#
# BUILD_DIR defaults to build/ of the checkout (a Release or RelWithDebInfo build; the bench
# targets are built when missing). BASELINE, when set, is a second build folder (of another
# commit) whose disk_map_bench and duplicates_bench are measured in the same rounds, as the
# tool "before": a before-and-after comparison under the same load. Environment: RUNS
# (default 5) runs per tool and setting,
# SETTINGS (default "all two") the settings measured: on all processors, pinned to two, or
# one of them, WORK (default /tmp/ormelin-compare) where the trees are generated once and kept, CORES
# (default: the first two processors this shell may use) for the pinned runs, NICE (default
# 0) the niceness every measured run gets: on a machine busy with other work, -20 (as root)
# gives the measured tool its processors nearly to itself, as on a quiet machine. Where the
# kernel groups processes by session (autogroup), a niceness only ranks a process within its
# own session, so each measured run is started in a session of its own whose group gets the
# same niceness; otherwise other sessions' work still takes an equal share of the processors.
#
# Each round runs every tool of a tree once, so ours and the peers' runs alternate; the first
# round of each tree warms the cache and is not counted. "time s" and "cpu s" are medians of
# the wall-clock and processor times; "peak MB" is the median peak resident memory; "B/entry"
# for the Disk Map tree is that peak less the tool's peak on an empty folder (its libraries
# and fixed buffers), per entry. A tree larger than the memory the page cache can hold is
# read from the disk again at each run: the table says so where that is the case.
# bench/install-tools.sh installs the peer tools.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
runs="${RUNS:-5}"
work="${WORK:-/tmp/ormelin-compare}"
entries="${ENTRIES:-1000000}"
scales="${SCALES:-1 10}"
deep_clean="${DEEP_CLEAN:-1}"
settings="${SETTINGS:-all two}"
for tool in gdu ncdu jdupes rdfind python3 taskset /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "needs $tool (bash bench/install-tools.sh)" >&2; exit 1; }
done
for target in disk_map_bench duplicates_bench; do
    [ -x "$build/bench/$target" ] || ninja -C "$build" "$target" >/dev/null
done
map_bench="$build/bench/disk_map_bench"
dup_bench="$build/bench/duplicates_bench"
baseline="${BASELINE:-}"
if [ -n "$baseline" ]; then
    for target in disk_map_bench duplicates_bench; do
        [ -x "$baseline/bench/$target" ] || { echo "no $baseline/bench/$target" >&2; exit 1; }
    done
fi
if [ -z "${CORES:-}" ]; then
    CORES=$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:2])))')
fi

mkdir -p "$work"
results="$work/results"
rm -rf "$results"
mkdir -p "$results"

# --- trees -------------------------------------------------------------------------------
map="$work/map-$entries"
if [ ! -d "$map" ]; then
    "$map_bench" generate "$map.tmp" "$entries" >/dev/null && mv "$map.tmp" "$map"
fi
for scale in $scales; do
    dups="$work/duplicates-$scale"
    if [ ! -d "$dups" ]; then
        python3 "$here/bench/duplicates_tree.py" "$dups.tmp" --scale "$scale" >/dev/null && mv "$dups.tmp" "$dups"
    fi
done
sparse="$work/sparse"
if [ ! -d "$sparse" ]; then
    python3 - "$sparse.tmp" <<'PY'
import os, random, sys
root = sys.argv[1]
os.makedirs(root)
data = random.Random(17).randbytes(1 << 20)
other = bytearray(data)
other[len(other) // 2] ^= 0xFF
for name, content in (("a.img", data), ("b.img", data), ("c.img", bytes(other))):
    with open(os.path.join(root, name), "wb") as f:
        f.truncate(20 << 30)
        f.seek(10 << 30)  # in the middle: the first and last bytes of all three are equal
        f.write(content)
PY
    mv "$sparse.tmp" "$sparse"
fi
map_entries=$(find "$map" -mindepth 1 | wc -l)

# --- correctness -------------------------------------------------------------------------
scanned=$("$map_bench" scan "$map" | sed -n 's/.*entries=\([0-9]*\).*/\1/p')
[ "$scanned" = "$map_entries" ] && echo "Disk Map: same entries as find ($map_entries)" >"$results/checks" \
    || echo "Disk Map: DIFFERENT: the scan found $scanned entries, find $map_entries" >"$results/checks"

groups_of() {  # normalises a tool's answer: one line per group, paths sorted, tab-separated
    python3 -c '
import sys
kind, text = sys.argv[1], open(sys.argv[2]).read()
groups = []
if kind == "blank-separated":
    for block in text.split("\n\n"):
        paths = [p for p in block.split("\n") if p.strip()]
        if len(paths) > 1:
            groups.append(paths)
elif kind == "rdfind":
    by_id = {}
    for line in text.splitlines():
        if line.startswith("#") or not line.strip():
            continue
        parts = line.split(" ", 7)
        by_id.setdefault(abs(int(parts[1])), []).append(parts[7])
    groups = [g for g in by_id.values() if len(g) > 1]
else:
    groups = [line.split("\t") for line in text.splitlines() if line.strip()]
print("\n".join(sorted("\t".join(sorted(g)) for g in groups)))' "$1" "$2"
}
for scale in $scales; do
    dups="$work/duplicates-$scale"
    # The byte comparison's answer is kept beside its tree, which is generated once too.
    if [ ! -f "$work/truth-$scale.txt" ]; then
        python3 - "$dups" >"$work/truth-$scale.tmp" <<'PY'
import filecmp, hashlib, os, sys
by_size = {}
for d, _, files in os.walk(sys.argv[1]):
    for f in files:
        p = os.path.join(d, f)
        by_size.setdefault(os.path.getsize(p), []).append(p)
lines = []
for size, paths in by_size.items():
    if len(paths) < 2 or size <= 61440:
        continue
    by_digest = {}
    for p in paths:
        with open(p, "rb") as fh:
            by_digest.setdefault(hashlib.sha256(fh.read()).digest(), []).append(p)
    for group in by_digest.values():
        group.sort()
        same = [p for p in group if filecmp.cmp(group[0], p, shallow=False)]
        if len(same) >= 2:
            lines.append("\t".join(same))
print("\n".join(sorted(lines)))
PY
        mv "$work/truth-$scale.tmp" "$work/truth-$scale.txt"
    fi
    cp "$work/truth-$scale.txt" "$results/truth-$scale.txt"
    "$dup_bench" "$dups" >"$results/ours-all.raw" 2>/dev/null
    taskset -c "$CORES" "$dup_bench" "$dups" >"$results/ours-two.raw" 2>/dev/null
    jdupes -r -q -X size+=:61441 "$dups" >"$results/jdupes.raw"
    (cd "$results" && rdfind -dryrun true -minsize 61441 -outputname "$results/rdfind.raw" "$dups" >/dev/null)
    check="duplicates x$scale ($(find "$dups/" -type f | wc -l) files, $(du -sh "$dups/" | cut -f1)), against a byte comparison ($(grep -c . "$results/truth-$scale.txt") groups):"
    for name in ours-all:lines ours-two:lines jdupes:blank-separated rdfind:rdfind; do
        groups_of "${name#*:}" "$results/${name%%:*}.raw" >"$results/${name%%:*}.groups"
        cmp -s "$results/truth-$scale.txt" "$results/${name%%:*}.groups" && verdict=same || verdict=DIFFERENT
        check="$check ${name%%:*} $verdict;"
    done
    echo "$check" >>"$results/checks"
done
sparse_groups=$("$dup_bench" "$sparse" 2>/dev/null)
[ "$sparse_groups" = "$(printf '%s\t%s' "$sparse/a.img" "$sparse/b.img")" ] \
    && echo "sparse: our groups a.img and b.img, as expected" >>"$results/checks" \
    || echo "sparse: WRONG: $sparse_groups" >>"$results/checks"

# --- timing ------------------------------------------------------------------------------
# measure TREE SETTING TOOL COMMAND...: appends "wall user system peak_kB" of one run
nice="${NICE:-0}"
prioritised=(nice -n "$nice")
grouping="no session groups"
if [ -e /proc/sys/kernel/sched_autogroup_enabled ] && [ "$(cat /proc/sys/kernel/sched_autogroup_enabled)" = 1 ]; then
    grouping="session groups not reniced"
    if [ "$nice" != 0 ] && setsid -w sh -c 'echo "$0" >/proc/self/autogroup' "$nice" 2>/dev/null; then
        prioritised=(setsid -w sh -c 'echo "$0" >/proc/self/autogroup && exec nice -n "$0" "$@"' "$nice")
        grouping="each run in its own session group, reniced too"
    fi
fi
measure() {
    local tree=$1 setting=$2 tool=$3
    shift 3
    local pin=("${prioritised[@]}")
    [ "$setting" = two ] && pin+=(taskset -c "$CORES")
    /usr/bin/time -f "%e %U %S %M" -o "$results/one" "${pin[@]}" "$@" >/dev/null 2>&1 \
        || { echo "failed: $*" >&2; exit 1; }
    cat "$results/one" >>"$results/$tree.$setting.$tool"
}
# One round of one tree's tools in one setting.
round() {
    local tree=$1 setting=$2
    case $tree in
    map)
        measure map "$setting" ours "$map_bench" scan "$map"
        [ -z "$baseline" ] || measure map "$setting" before "$baseline/bench/disk_map_bench" scan "$map"
        measure map "$setting" gdu gdu -n -p -c -x "$map"
        measure map "$setting" ncdu ncdu -x -o /dev/null "$map"
        measure map "$setting" du du -s -x -B1 "$map"
        measure map "$setting" find find "$map" -printf '' ;;
    dups-*)
        local dups="$work/duplicates-${tree#dups-}"
        measure "$tree" "$setting" ours "$dup_bench" "$dups"
        [ -z "$baseline" ] || measure "$tree" "$setting" before "$baseline/bench/duplicates_bench" "$dups"
        measure "$tree" "$setting" jdupes jdupes -r -q -X size+=:61441 "$dups"
        measure "$tree" "$setting" rdfind rdfind -dryrun true -minsize 61441 -outputname "$results/rdfind.out" "$dups" ;;
    sparse)
        measure sparse "$setting" ours "$dup_bench" "$sparse"
        [ -z "$baseline" ] || measure sparse "$setting" before "$baseline/bench/duplicates_bench" "$sparse" ;;
    esac
}
# Each Disk Map tool's peak memory on an empty folder: what it holds whatever it scans.
empty="$work/empty"
mkdir -p "$empty"
measure base all ours "$map_bench" scan "$empty"
[ -z "$baseline" ] || measure base all before "$baseline/bench/disk_map_bench" scan "$empty"
measure base all gdu gdu -n -p -c -x "$empty"
measure base all ncdu ncdu -x -o /dev/null "$empty"
measure base all du du -s -x -B1 "$empty"
measure base all find find "$empty" -printf ''

# One tree after the other, so that reading one tree does not push the other out of the
# cache between two of its runs; the first round of each warms the cache and is not counted.
trees="map"
for scale in $scales; do trees="$trees dups-$scale"; done
trees="$trees sparse"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for tree in $trees; do
    for setting in $settings; do round "$tree" "$setting"; done
    rm -f "$results/$tree".*
    for _ in $(seq "$runs"); do
        for setting in $settings; do round "$tree" "$setting"; done
    done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The page cache this machine can give the trees: what is free or cached now.
cache_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
tree_kb=""
for scale in $scales; do tree_kb="$tree_kb $scale:$(du -sk "$work/duplicates-$scale/" | cut -f1)"; done

python3 - "$results" "$map_entries" "$runs" "$CORES" "$load_before" "$load_after" "$nice" "$grouping" \
    "$cache_kb" "$tree_kb" "${baseline:+before}" "$settings" $trees <<'PY'
import os, statistics, sys
results, entries, runs, cores, before, after, nice, grouping, cache_kb, tree_kb, baseline, settings = sys.argv[1:13]
trees = sys.argv[13:]
settings = settings.split()
ours = ["ours", "before"] if baseline else ["ours"]
entries = int(entries)
tree_kb = dict(item.split(":") for item in tree_kb.split())
def median(tree, setting, tool):
    rows = [line.split() for line in open(os.path.join(results, f"{tree}.{setting}.{tool}"))]
    return (statistics.median(float(r[0]) for r in rows),
            statistics.median(float(r[1]) + float(r[2]) for r in rows),
            statistics.median(float(r[3]) for r in rows) / 1024)
print(f"{os.cpu_count()} processors ({len(os.sched_getaffinity(0))} usable), pinned runs on {cores}; "
      f"load {before} before, {after} after; median of {runs} runs, warm cache, nice {nice} ({grouping})")
print(f"{'tree':<30} {'cores':<5} {'tool':<7} {'time s':>8} {'cpu s':>7} {'peak MB':>8} {'B/entry':>8} "
      f"{'ours/tool':>9} {'cpu ratio':>9}")
def title(tree):
    if tree == "map":
        return f"Disk Map, {entries:,} entries", ours + ["gdu", "ncdu", "du", "find"]
    if tree.startswith("dups-"):
        scale = tree[5:]
        name = "duplicates" if scale == "1" else f"duplicates x{scale}"
        if int(tree_kb[scale]) > int(cache_kb):
            name += " (> cache)"
        return name, ours + ["jdupes", "rdfind"]
    return "sparse, 3 x 20 GiB", ours
for tree in trees:
    label, tools = title(tree)
    for setting in settings:
        ours_time, ours_cpu, _ = median(tree, setting, "ours")
        for tool in tools:
            t, c, m = median(tree, setting, tool)
            base = median("base", "all", tool)[2] if tree == "map" else 0
            per_entry = f"{(m - base) * 1024 * 1024 / entries:8.1f}" if tree == "map" and entries else f"{'':8}"
            shown = label if setting == settings[0] and tool == tools[0] else ""
            print(f"{shown:<30} {setting:<5} {tool:<7} {t:8.3f} {c:7.3f} {m:8.1f} {per_entry} "
                  f"{ours_time / t:9.2f} {ours_cpu / c:9.2f}")
PY
cat "$results/checks"
for scale in $scales; do
    kb=$(du -sk "$work/duplicates-$scale/" | cut -f1)
    if [ "$kb" -gt "$cache_kb" ]; then
        echo "duplicates x$scale: $((kb / 1024)) MB, more than the $((cache_kb / 1024)) MB the page cache can hold here: each run reads most of it from the disk"
    fi
done

# --- the window: Deep Clean against du ------------------------------------------------------
if [ "$deep_clean" != 0 ]; then
    echo
    RUNS="$runs" NICE="$nice" sh "$here/bench/deep_clean_du.sh" "$build"
fi

# --- idle memory --------------------------------------------------------------------------
# Idle memory against another desktop program started the same way: bench/idle_memory.sh,
# when it exists, prints its own rows here.
if [ -x "$here/bench/idle_memory.sh" ]; then
    echo
    "$here/bench/idle_memory.sh" "$build"
fi

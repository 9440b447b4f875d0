#!/usr/bin/env bash
# Side by side with the peer tools, on the same generated trees, warm cache, on all
# processors and pinned to two (taskset): prints one table of median times, median peak
# memory and the ratio of our time to each tool's.
#
#   bench/compare.sh [BUILD_DIR]
#
#   Disk Map tree (ENTRIES entries, default 1,000,000): our scan (disk_map_bench), gdu, ncdu
#     (export mode: streams its listing, keeps no tree), du and find (a bare walk that reads
#     no sizes); our scan must find every entry find finds.
#   Duplicates tree (bench/duplicates_tree.py, SCALE): our finder (duplicates_bench), jdupes
#     and rdfind, files of more than 60 KiB; every tool's groups are checked against a byte
#     comparison.
#   Sparse tree: three files of 20 GiB holding 1 MiB of data each, two of them equal: our
#     finder only (the peers read the holes, a minute or more each).
#
# BUILD_DIR defaults to build/ of the checkout (a Release or RelWithDebInfo build; the bench
# targets are built when missing). Environment: RUNS (default 5) runs per tool and setting,
# WORK (default /tmp/ormelin-compare) where the trees are generated once and kept, CORES
# (default: the first two processors this shell may use) for the pinned runs, NICE (default
# 0) the niceness every measured run gets: on a machine busy with other work, -20 (as root)
# gives the measured tool its processors nearly to itself, as on a quiet machine.
# bench/install-tools.sh installs the peer tools.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
runs="${RUNS:-5}"
work="${WORK:-/tmp/ormelin-compare}"
entries="${ENTRIES:-1000000}"
scale="${SCALE:-1}"
for tool in gdu ncdu jdupes rdfind python3 taskset /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "needs $tool (bash bench/install-tools.sh)" >&2; exit 1; }
done
for target in disk_map_bench duplicates_bench; do
    [ -x "$build/bench/$target" ] || ninja -C "$build" "$target" >/dev/null
done
map_bench="$build/bench/disk_map_bench"
dup_bench="$build/bench/duplicates_bench"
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
dups="$work/duplicates-$scale"
if [ ! -d "$dups" ]; then
    python3 "$here/bench/duplicates_tree.py" "$dups.tmp" --scale "$scale" >/dev/null && mv "$dups.tmp" "$dups"
fi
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
[ "$scanned" = "$map_entries" ] && map_check="same entries as find ($map_entries)" \
    || map_check="DIFFERENT: the scan found $scanned entries, find $map_entries"

python3 - "$dups" >"$results/truth.txt" <<'PY'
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
"$dup_bench" "$dups" >"$results/ours-all.raw" 2>/dev/null
taskset -c "$CORES" "$dup_bench" "$dups" >"$results/ours-two.raw" 2>/dev/null
jdupes -r -q -X size+=:61441 "$dups" >"$results/jdupes.raw"
(cd "$results" && rdfind -dryrun true -minsize 61441 -outputname "$results/rdfind.raw" "$dups" >/dev/null)
dup_check=""
for name in ours-all:lines ours-two:lines jdupes:blank-separated rdfind:rdfind; do
    groups_of "${name#*:}" "$results/${name%%:*}.raw" >"$results/${name%%:*}.groups"
    cmp -s "$results/truth.txt" "$results/${name%%:*}.groups" && verdict=same || verdict=DIFFERENT
    dup_check="$dup_check ${name%%:*} $verdict;"
done
sparse_groups=$("$dup_bench" "$sparse" 2>/dev/null)
[ "$sparse_groups" = "$(printf '%s\t%s' "$sparse/a.img" "$sparse/b.img")" ] && sparse_check="a.img and b.img, as expected" \
    || sparse_check="WRONG: $sparse_groups"

# --- timing ------------------------------------------------------------------------------
# measure TREE SETTING TOOL COMMAND...: appends "seconds peak_kB" of one run
measure() {
    local tree=$1 setting=$2 tool=$3
    shift 3
    local pin=(nice -n "${NICE:-0}")
    [ "$setting" = two ] && pin+=(taskset -c "$CORES")
    /usr/bin/time -f "%e %M" -o "$results/one" "${pin[@]}" "$@" >/dev/null 2>&1 \
        || { echo "failed: $*" >&2; exit 1; }
    cat "$results/one" >>"$results/$tree.$setting.$tool"
}
round() {
    local setting=$1
    measure map "$setting" ours "$map_bench" scan "$map"
    measure map "$setting" gdu gdu -n -p -c -x "$map"
    measure map "$setting" ncdu ncdu -x -o /dev/null "$map"
    measure map "$setting" du du -s -x -B1 "$map"
    measure map "$setting" find find "$map" -printf ''
    measure dups "$setting" ours "$dup_bench" "$dups"
    measure dups "$setting" jdupes jdupes -r -q -X size+=:61441 "$dups"
    measure dups "$setting" rdfind rdfind -dryrun true -minsize 61441 -outputname "$results/rdfind.out" "$dups"
    measure sparse "$setting" ours "$dup_bench" "$sparse"
}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
round all  # warms the cache
round two
rm -f "$results"/{map,dups,sparse}.*
for _ in $(seq "$runs"); do
    round all
    round two
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "$results" "$map_entries" "$runs" "$CORES" "$load_before" "$load_after" "$map_check" \
    "$dup_check" "$sparse_check" "${NICE:-0}" <<'PY'
import os, statistics, sys
results, entries, runs, cores, before, after, map_check, dup_check, sparse_check, nice = sys.argv[1:]
entries = int(entries)
def median(tree, setting, tool):
    rows = [line.split() for line in open(os.path.join(results, f"{tree}.{setting}.{tool}"))]
    return statistics.median(float(r[0]) for r in rows), statistics.median(float(r[1]) for r in rows) / 1024
print(f"{os.cpu_count()} processors ({len(os.sched_getaffinity(0))} usable), pinned runs on {cores}; "
      f"load {before} before, {after} after; median of {runs} runs, warm cache, nice {nice}")
print(f"{'tree':<28} {'cores':<5} {'tool':<7} {'time s':>8} {'peak MB':>8} {'B/entry':>8} {'ours/tool':>9}")
trees = [("map", f"Disk Map, {entries:,} entries", ["ours", "gdu", "ncdu", "du", "find"]),
         ("dups", "duplicates", ["ours", "jdupes", "rdfind"]),
         ("sparse", "sparse, 3 x 20 GiB", ["ours"])]
for tree, title, tools in trees:
    for setting in ("all", "two"):
        ours_time = median(tree, setting, "ours")[0]
        for tool in tools:
            t, m = median(tree, setting, tool)
            per_entry = f"{m * 1024 * 1024 / entries:8.1f}" if tree == "map" else f"{'':8}"
            label = title if setting == "all" and tool == tools[0] else ""
            print(f"{label:<28} {setting:<5} {tool:<7} {t:8.3f} {m:8.1f} {per_entry} {ours_time / t:9.2f}")
print(f"Disk Map: {map_check}")
print(f"duplicates, against a byte comparison:{dup_check}")
print(f"sparse: our groups {sparse_check}")
PY

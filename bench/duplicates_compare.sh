#!/bin/bash
# Compares the Stash duplicate finder with jdupes and rdfind on one generated tree:
# the groups each tool finds against a byte-for-byte comparison, and the time each takes
# with a warm cache (median of RUNS runs).
#   bench/duplicates_compare.sh [BUILD_DIR] [WORK_DIR]
# BUILD_DIR defaults to ./build (needs bench/duplicates_bench built), WORK_DIR to a new
# temporary folder. RUNS (default 5) and SCALE (default 1) can be set in the environment.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
work="${2:-$(mktemp -d /tmp/duplicates-compare-XXXXXX)}"
runs="${RUNS:-5}"
scale="${SCALE:-1}"
ours="$build/bench/duplicates_bench"
[ -x "$ours" ] || { echo "build $ours first (ninja -C $build duplicates_bench)"; exit 1; }
command -v jdupes >/dev/null || { echo "jdupes is not installed"; exit 1; }
command -v rdfind >/dev/null || { echo "rdfind is not installed"; exit 1; }

tree="$work/tree"
if [ ! -d "$tree" ]; then
    python3 "$here/duplicates_tree.py" "$tree" --scale "$scale"
fi
echo "tree: $tree ($(find "$tree" -type f | wc -l) files, $(du -sh "$tree" | cut -f1))"

# Byte-for-byte answer: files grouped by size, then by content, every member compared
# with its group's first file byte by byte.
python3 - "$tree" > "$work/truth.txt" <<'PY'
import filecmp, hashlib, os, sys
by_size = {}
for d, _, files in os.walk(sys.argv[1]):
    for f in files:
        p = os.path.join(d, f)
        by_size.setdefault(os.path.getsize(p), []).append(p)
lines = []
for size, paths in by_size.items():
    if len(paths) < 2 or size == 0:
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

# Each tool's groups in the same form: one line per group, paths sorted, tab-separated.
normalise_jdupes() {
    python3 -c '
import sys
groups, cur = [], []
for line in sys.stdin.read().split("\n"):
    if line.strip():
        cur.append(line)
    elif cur:
        groups.append("\t".join(sorted(cur))); cur = []
if cur: groups.append("\t".join(sorted(cur)))
print("\n".join(sorted(groups)))'
}
normalise_rdfind() {
    python3 -c '
import sys
groups = {}
for line in open(sys.argv[1]):
    if line.startswith("#") or not line.strip():
        continue
    parts = line.rstrip("\n").split(" ", 7)
    groups.setdefault(abs(int(parts[1])), []).append(parts[7])
print("\n".join(sorted("\t".join(sorted(g)) for g in groups.values() if len(g) > 1)))' "$1"
}

run_ours()   { "$ours" "$tree" "$@" 2>/dev/null; }
run_jdupes() { jdupes -r -q "$tree"; }
run_rdfind() { (cd "$work" && rdfind -dryrun true -outputname "$work/rdfind.txt" "$tree" >/dev/null); }

run_ours > "$work/ours.txt"
run_ours --threads 1 > "$work/ours1.txt"
run_jdupes | normalise_jdupes > "$work/jdupes.txt"
run_rdfind; normalise_rdfind "$work/rdfind.txt" > "$work/rdfind-groups.txt"
echo "groups: truth $(wc -l < "$work/truth.txt")"
for name in ours ours1 jdupes rdfind-groups; do
    if cmp -s "$work/truth.txt" "$work/$name.txt"; then verdict="same"; else verdict="DIFFERENT"; fi
    echo "  $name: $(wc -l < "$work/$name.txt") groups, $verdict as byte-for-byte"
done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
timeit() {
    local label="$1"; shift
    "$@" >/dev/null 2>&1  # warm-up
    local times=()
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        times+=("$(echo "$end - $start" | bc)")
    done
    local m
    m=$(printf '%s\n' "${times[@]}" | median)
    local cpu
    cpu=$( { TIMEFORMAT='%U %S'; time "$@" >/dev/null 2>&1; } 2>&1 | tail -1 | awk '{printf "%.2f", $1 + $2}')
    printf '%-28s median %.3f s  cpu %s s  (runs: %s)\n' "$label" "$m" "$cpu" "${times[*]}"
    echo "$label $m" >> "$work/times.txt"
}
: > "$work/times.txt"
timeit "ormelin (default threads)" run_ours
timeit "ormelin (1 thread)" run_ours --threads 1
timeit "jdupes -r -q" run_jdupes
timeit "rdfind -dryrun true" run_rdfind
echo "work folder: $work"

#!/bin/sh
# Times the allocated-size walk (treeAllocatedSize, folders counted) against `du -s -B1` on
# the same generated tree of at least 200,000 files, with a warm cache, checks that both
# give the same number of bytes and prints both times and their ratio.
#
#   bench/compare_du.sh [BUILD_DIR] [TREE_DIR] [FILES]
#
# BUILD_DIR defaults to build/ of the checkout (the tree_size_bench target is built there);
# TREE_DIR to /tmp/ormelin-bench-tree (generated once, reused afterwards).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
tree=${2:-/tmp/ormelin-bench-tree}
files=${3:-200000}
runs=${RUNS:-10}

if [ ! -x "$build/bench/tree_size_bench" ]; then
    ninja -C "$build" tree_size_bench >/dev/null
fi
bench=$build/bench/tree_size_bench
[ -x "$bench" ] || { echo "no $bench" >&2; exit 1; }

if [ ! -d "$tree" ]; then
    "$bench" generate "$tree" "$files"
fi
count=$(find "$tree" -type f | wc -l)
echo "tree: $tree ($count files)"

ours=$("$bench" measure "$tree" | cut -f1)
theirs=$(du -s -B1 "$tree" | cut -f1)
echo "treeAllocatedSize: $ours bytes"
echo "du -s -B1:         $theirs bytes"
if [ "$ours" != "$theirs" ]; then
    echo "MISMATCH: the walk and du disagree" >&2
    exit 1
fi

json=$(mktemp)
trap 'rm -f "$json"' EXIT
hyperfine -N --warmup 3 --runs "$runs" --export-json "$json" \
    -n walk "$bench measure $tree" -n du "du -s -B1 $tree" >/dev/null
python3 - "$json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
walk, du = results["walk"], results["du"]
print(f"walk: mean {walk['mean']*1000:.1f} ms ± {walk['stddev']*1000:.1f} (median {walk['median']*1000:.1f} ms)")
print(f"du:   mean {du['mean']*1000:.1f} ms ± {du['stddev']*1000:.1f} (median {du['median']*1000:.1f} ms)")
print(f"ratio walk/du: {walk['mean']/du['mean']:.2f} (median {walk['median']/du['median']:.2f})")
cpu = lambda r: r["user"] + r["system"]
print(f"CPU time (user+system, mean): walk {cpu(walk)*1000:.1f} ms, du {cpu(du)*1000:.1f} ms, ratio {cpu(walk)/cpu(du):.2f}")
PY

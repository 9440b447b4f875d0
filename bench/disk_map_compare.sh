#!/bin/sh
# The Disk Map scan against gdu and ncdu on the same generated tree, warm cache: wall time
# and peak resident memory (/usr/bin/time), per entry and as ratios. Also checks that the
# scan finds every entry of the tree.
#
#   bench/disk_map_compare.sh [BUILD_DIR] [ENTRIES] [RUNS]
#
# BUILD_DIR defaults to build/ of the checkout (disk_map_bench is built there), ENTRIES to
# 1,100,000 and RUNS to 3 (the median is reported). The tree is generated in a fresh folder
# under /tmp and removed at the end.
#   gdu:          gdu -n -p -c -x (non-interactive; it builds the whole tree)
#   ncdu browse:  ncdu -x on a pseudo-terminal, quit as soon as the browser shows (holds the
#                 tree in memory, as the Disk Map does)
#   ncdu export:  ncdu -x -o /dev/null (streams the listing; keeps no tree)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
entries=${2:-1100000}
runs=${3:-3}
bench=$build/bench/disk_map_bench
[ -x "$bench" ] || ninja -C "$build" disk_map_bench >/dev/null
command -v gdu >/dev/null && command -v ncdu >/dev/null || { echo "needs gdu and ncdu" >&2; exit 1; }

work=$(mktemp -d /tmp/disk-map-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM
tree=$work/tree
"$bench" generate "$tree" "$entries"
found=$(find "$tree" -mindepth 1 | wc -l)
echo "tree: $found entries, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

# Runs ncdu in browse mode on a pseudo-terminal and presses q once the browser is drawn.
cat >"$work/ncdu_browse.py" <<'PY'
import fcntl, os, pty, select, struct, sys, termios
pid, fd = pty.fork()
if pid == 0:
    os.execvp(sys.argv[1], sys.argv[1:])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 120, 0, 0))
tail = b""
sent = False
while True:
    ready, _, _ = select.select([fd], [], [], 1.0)
    if not ready:
        continue
    try:
        data = os.read(fd, 65536)
    except OSError:
        break
    if not data:
        break
    tail = (tail + data)[-8192:]
    if not sent and b"Total disk usage" in tail:
        os.write(fd, b"q")
        sent = True
os.waitpid(pid, 0)
PY

# measure NAME COMMAND...: appends "wall rss_kb" of one run to $work/NAME
measure() {
    name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/one" "$@" >"$work/out" 2>&1 || { cat "$work/out" >&2; exit 1; }
    cat "$work/one" >>"$work/$name"
}
ours() { measure ours "$bench" scan "$tree"; }
gdu_run() { measure gdu gdu -n -p -c -x "$tree"; }
ncdu_browse() { measure ncdu_browse python3 "$work/ncdu_browse.py" /usr/bin/time -f "%e %M" -o "$work/ncdu_one" ncdu -x "$tree"; tail -1 "$work/ncdu_one" >>"$work/ncdu_browse_inner"; }
ncdu_export() { measure ncdu_export ncdu -x -o /dev/null "$tree"; }

# Warm the cache, then alternate the tools.
ours; gdu_run; ncdu_export
"$bench" scan "$tree" | tee "$work/ours_line"
scanned=$(sed -n 's/.*entries=\([0-9]*\).*/\1/p' "$work/ours_line")
[ "$scanned" = "$found" ] || echo "WARNING: the scan found $scanned entries, find found $found"
rm -f "$work/ours" "$work/gdu" "$work/ncdu_export"
i=0
while [ "$i" -lt "$runs" ]; do
    ours; gdu_run; ncdu_browse; ncdu_export
    i=$((i + 1))
done
cp "$work/ncdu_browse_inner" "$work/ncdu_browse"

median() { sort -n -k"$2" "$work/$1" | awk -v c="$2" '{v[NR]=$c} END {print v[int((NR+1)/2)]}'; }
ours_t=$(median ours 1); ours_m=$(median ours 2)
printf "%-12s %9s %10s %9s %8s %8s\n" tool "time(s)" "peakRSS(MB)" "B/entry" "t/ours" "mem/ours"
for tool in ours gdu ncdu_browse ncdu_export; do
    t=$(median $tool 1); m=$(median $tool 2)
    awk -v n="$tool" -v t="$t" -v m="$m" -v e="$found" -v ot="$ours_t" -v om="$ours_m" \
        'BEGIN {printf "%-12s %9.2f %10.1f %9.1f %8.2f %8.2f\n", n, t, m/1024, m*1024/e, t/ot, m/om}'
done

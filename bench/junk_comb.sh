#!/bin/sh
# A home whose every place the junk scanners and the Stash finders look at holds a comb of
# LEVELS nested folders (255-byte names, far deeper than PATH_MAX for 1,000 levels and
# more) with, at every level, one small entry of each kind that the place's scanner or
# finder matches, none of them big enough to be offered:
#   ~/.local/state/comb         a 4-byte "x.log" and a "logs" folder (log files and folders)
#   ~/Library/Mail/comb         an "Attachments" folder, recent (mail attachments)
#   ~/Library/Logs/comb, ~/.cache/comb, ~/Library/Caches/comb, the browser cache
#   ~/.cache/google-chrome/Default/Cache/comb, ~/Library/Developer/Xcode/DerivedData/comb,
#   /Applications/Comb.app/Contents/Resources/fr.lproj/comb
#                               a small file at every level (each comb one item, measured whole)
#   ~/Downloads/comb            a 64 KiB "copy.bin" (the same bytes at every level: duplicates),
#                               a 1-pixel "photo.png" (similar images), and the comb itself is
#                               a download and a Stash download
# and a plain home with the same folders and no comb. Measured, each for the plain home and
# for every LEVELS:
#   Deep Clean: a scan through the window, offscreen (`deep_clean_gui_block`, its findings
#               left in place);
#   Stash:      the four finders one after the other (`stash_scan_bench`).
# Prints every run's wall time, peak memory (maximum resident set) and result, then per
# measure how much more the peak is with each comb than with the plain home: the goal is at
# most 30 MB more at 3,000 levels, each run ending.
#
#   bench/junk_comb.sh [BUILD_DIR] [WORK_DIR] [LEVELS...]
#
# BUILD_DIR defaults to build/ of the checkout; WORK_DIR to /tmp/ormelin-junk-comb, where the
# homes are made once and kept; LEVELS to 1000 2000 3000. LIMIT_MB caps each measured
# program's address space and LIMIT_S its wall time (defaults 4,096 MB and 600 s), for a
# build whose scan would take all the memory or never end: a run that hits either is shown
# as failed.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
work=${2:-/tmp/ormelin-junk-comb}
[ $# -ge 2 ] && shift 2 || shift $#
levels=${*:-1000 2000 3000}
limit=${LIMIT_MB:-4096}
seconds=${LIMIT_S:-600}

for target in deep_clean_gui_block stash_scan_bench; do
    [ -x "$build/bench/$target" ] || ninja -C "$build" "$target" >/dev/null
done
mkdir -p "$work"

# Writes a home and a system root under $1; with LEVELS ($2) > 0, every comb too. Every
# comb is made level by level through descriptors: no path of it is ever named whole.
make_home() {
    python3 - "$1" "$2" <<'PY'
import os, sys, zlib, struct
base, levels = sys.argv[1], int(sys.argv[2])
home, root = os.path.join(base, "home"), os.path.join(base, "root")

def png():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00")) + chunk(b"IEND", b""))

def write(fd, name, data):
    out = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644, dir_fd=fd)
    os.write(out, data)
    os.close(out)

def folder_with_file(fd, name):
    os.mkdir(name, dir_fd=fd)
    inner = os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
    write(inner, "x", b"junk")
    os.close(inner)

copy = bytes(range(256)) * 256
image = png()
# Each place: its folder, and what goes into every level of its comb.
places = {
    "home/.local/state": lambda fd: (write(fd, "x.log", b"log\n"), folder_with_file(fd, "logs")),
    "home/Library/Mail": lambda fd: folder_with_file(fd, "Attachments"),
    "home/Library/Logs": lambda fd: write(fd, "x.log", b"log\n"),
    "home/.cache": lambda fd: write(fd, "x", b"junk"),
    "home/Library/Caches": lambda fd: write(fd, "x", b"junk"),
    "home/.cache/google-chrome/Default/Cache": lambda fd: write(fd, "x", b"junk"),
    "home/Library/Developer/Xcode/DerivedData": lambda fd: write(fd, "x", b"junk"),
    "root/Applications/Comb.app/Contents/Resources/fr.lproj": lambda fd: write(fd, "x.strings", b"junk"),
    "home/Downloads": lambda fd: (write(fd, "copy.bin", copy), write(fd, "photo.png", image)),
}
for extra in ("home/Documents", "home/Desktop", "home/Pictures", "home/.local/share"):
    os.makedirs(os.path.join(base, extra))
for place, fill in places.items():
    os.makedirs(os.path.join(base, place))
    if levels == 0:
        continue
    fd = os.open(os.path.join(base, place), os.O_RDONLY | os.O_DIRECTORY)
    os.mkdir("comb", dir_fd=fd)
    below = os.open("comb", os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
    os.close(fd)
    fd = below
    for _ in range(levels):
        fill(fd)
        os.mkdir("c" * 255, dir_fd=fd)
        below = os.open("c" * 255, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd = below
    os.close(fd)
PY
}

# Runs a program within the caps, printing "SECONDS PEAK_KB STATUS" on the last line of $out.
measure() {
    out=$1
    shift
    set +e
    /usr/bin/time -f "%e %M" -o "$out.time" timeout "$seconds" \
        sh -c 'ulimit -v "$0" && exec "$@"' "$((limit * 1024))" "$@" >"$out" 2>&1
    status=$?
    set -e
    echo "$(tail -n 1 "$out.time") $status" >>"$out"
}

results=$(mktemp)
out=$(mktemp)
trap 'rm -rf "$work/tmp" "$out" "$out.time" "$results"' EXIT
printf '%-11s %-7s %9s %9s %s\n' "measure" "levels" "time s" "peak MB" "result"
for n in 0 $levels; do
    tree=$work/home-$n
    [ -d "$tree" ] || make_home "$tree" "$n"
    rm -rf "$work/tmp" && mkdir -p "$work/tmp"
    TMPDIR=$work/tmp ORMELIN_BENCH_SCAN_ONLY=1 ORMELIN_BENCH_HOME="$tree/home" ORMELIN_BENCH_ROOT="$tree/root" \
        QT_QPA_PLATFORM=offscreen measure "$out" "$build/bench/deep_clean_gui_block" 1
    set -- $(tail -n 1 "$out")
    result="scan $(awk '$1 == 1 { print $2 " ms, found " $12 " bytes" }' "$out")"
    [ "$3" = 0 ] || result="failed ($3): $(grep -v '^[0-9. ]*$' "$out" | grep -iE 'error|alloc|not finish|killed|read' | head -n 1)"
    printf '%-11s %-7s %9.2f %9.1f %s\n' "Deep Clean" "$n" "$1" "$(echo "$2" | awk '{ print $1 / 1024 }')" "$result"
    [ "$3" = 0 ] && echo "deep-clean $n $1 $2" >>"$results"

    ORMELIN_BENCH_HOME="$tree/home" measure "$out" "$build/bench/stash_scan_bench"
    set -- $(tail -n 1 "$out")
    result=$(head -n 1 "$out")
    [ "$3" = 0 ] || result="failed ($3): $result"
    printf '%-11s %-7s %9.2f %9.1f %s\n' "Stash" "$n" "$1" "$(echo "$2" | awk '{ print $1 / 1024 }')" "$result"
    [ "$3" = 0 ] && echo "stash $n $1 $2" >>"$results"
done

echo
echo "homes under $work (home-0 is the plain home)"
for what in deep-clean stash; do
    plain=$(awk -v w="$what" '$1 == w && $2 == 0 { print $4 / 1024 }' "$results")
    for n in $levels; do
        awk -v w="$what" -v n="$n" -v a="${plain:--}" '
            $1 == w && $2 == n { b = $4 / 1024; t = $3 }
            END {
                if (a == "-") { printf "%-11s the plain home did not end\n", w; exit }
                if (b == "") { printf "%-11s %5d levels: no run ended (plain home %.1f MB)\n", w, n, a; exit }
                printf "%-11s %5d levels: peak %.1f MB against %.1f MB: %+.1f MB, %.2f s\n", w, n, b, a, b - a, t }' "$results"
    done
done

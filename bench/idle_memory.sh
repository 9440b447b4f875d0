#!/usr/bin/env bash
# Resident memory at rest: the program started on an X server of its own (Xvfb) with an empty
# home, read from /proc/PID/status SETTLE seconds after the start (VmRSS, VmHWM, and the
# anonymous and file-backed parts of VmRSS); then every module visited once by a second
# start with --module (which hands the request to the running window and ends), back to
# the start module, and read again SETTLE seconds later. Peer desktop applications from the
# distribution are started the same way, each with an empty home of its own, and read once.
#
#   bench/idle_memory.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/ of the checkout (the ormelin target is built when missing).
# Environment: RUNS (default 3) runs of each program, the median of each figure printed;
# SETTLE (default 8) seconds from the start (and from the return) to the reading; VISIT
# (default 2) seconds on each module; PEERS (default "gnome-system-monitor filelight")
# the peer programs, those not installed are left out (bench/install-tools.sh installs
# them); TSV=FILE also writes the rows as tab-separated values (program, state, VmRSS MB,
# VmHWM MB, RssAnon MB, RssFile MB, threads) for a script that gathers tables; EXTRA_ENV
# assignments given to every program started (EXTRA_ENV=QT_QUICK_BACKEND=rhi keeps our
# window on OpenGL where it would choose the software renderer); PROGRAM another build of
# the program to measure (default BUILD_DIR/src/app/ormelin).
# MB are MiB (kB of /proc / 1024). The system root is the real one, as a user's would be:
# the program reads it when a module is shown and changes nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
runs="${RUNS:-3}"
settle="${SETTLE:-8}"
visit="${VISIT:-2}"
peers="${PEERS-gnome-system-monitor filelight}"
for tool in Xvfb python3; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb python3)" >&2; exit 1; }
done
ormelin="${PROGRAM:-$build/src/app/ormelin}"
[ -x "$ormelin" ] || ninja -C "$build" ormelin >/dev/null
mapfile -t modules < <("$ormelin" --help | sed -n '/^Modules/,$p' | tail -n +2 | sed 's/^ *//' | grep -v '^$')
start_module="${modules[0]}"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# One X server for every program measured, at xvfb-run's default screen.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
display=":$(head -n1 "$work/display")"

# A clean environment of its own for each start: an empty home, its own runtime folder.
new_home() {
    local home
    home="$(mktemp -d "$work/home.XXXXXX")"
    mkdir -m 700 "$home/runtime"
    echo "$home"
}
# Started in the background with `run_in HOME PROGRAM… &`, $! is the program itself.
run_in() {
    local home="$1"
    shift
    # shellcheck disable=SC2086 # EXTRA_ENV is a list of assignments
    exec env -i PATH="$PATH" DISPLAY="$display" HOME="$home" XDG_RUNTIME_DIR="$home/runtime" LANG=C.UTF-8 \
        ${EXTRA_ENV:-} "$@"
}

# VmRSS VmHWM RssAnon RssFile (kB) and Threads of a process.
reading() {
    awk '/^(VmRSS|VmHWM|RssAnon|RssFile|Threads):/ { v[$1] = $2 }
         END { print v["VmRSS:"], v["VmHWM:"], v["RssAnon:"], v["RssFile:"], v["Threads:"] }' "/proc/$1/status"
}

stop() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

results="$work/results"
: >"$results"
before="$(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
    home="$(new_home)"
    run_in "$home" "$ormelin" >"$work/ormelin.log" 2>&1 &
    pid=$!
    sleep "$settle"
    kill -0 "$pid" 2>/dev/null || { echo "ormelin ended early: $(cat "$work/ormelin.log")" >&2; exit 1; }
    echo "ours start $(reading "$pid")" >>"$results"
    for module in "${modules[@]:1}" "$start_module"; do
        (run_in "$home" "$ormelin" --module "$module") >>"$work/ormelin.log" 2>&1
        sleep "$visit"
    done
    sleep "$settle"
    echo "ours visited $(reading "$pid")" >>"$results"
    stop "$pid"
    for peer in $peers; do
        command -v "$peer" >/dev/null || continue
        home="$(new_home)"
        run_in "$home" "$peer" >"$work/peer.log" 2>&1 &
        pid=$!
        sleep "$settle"
        kill -0 "$pid" 2>/dev/null || { echo "$peer ended early: $(cat "$work/peer.log")" >&2; continue; }
        echo "$peer start $(reading "$pid")" >>"$results"
        stop "$pid"
    done
done
after="$(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" "$runs" "$settle" "$start_module" "$before" "$after" "${TSV:-}" <<'PY'
import statistics, sys
results, runs, settle, start, before, after, tsv = sys.argv[1:]
rows = {}
for line in open(results):
    program, state, *figures = line.split()
    rows.setdefault((program, state), []).append([int(f) for f in figures])
states = {"start": f"on {start}, {settle} s after start", "visited": f"every module visited, back on {start}"}
print(f"Xvfb 1280x1024x24, empty home; median of {runs} runs; load {before} before, {after} after")
print(f"{'program':<22} {'state':<44} {'VmRSS MB':>8} {'VmHWM MB':>8} {'anon MB':>8} {'file MB':>8} {'threads':>7} {'VmRSS range':>13}")
out = open(tsv, "w") if tsv else None
for (program, state), values in rows.items():
    med = [statistics.median(column) for column in zip(*values)]
    mb = [m / 1024 for m in med[:4]]
    label = states[state] if program == "ours" else f"{settle} s after start"
    spread = f"{min(v[0] for v in values) / 1024:.1f}-{max(v[0] for v in values) / 1024:.1f}"
    print(f"{program:<22} {label:<44} {mb[0]:8.1f} {mb[1]:8.1f} {mb[2]:8.1f} {mb[3]:8.1f} {med[4]:7.0f} {spread:>13}")
    if out:
        out.write("\t".join([program, state] + [f"{m:.1f}" for m in mb] + [f"{med[4]:.0f}"]) + "\n")
PY

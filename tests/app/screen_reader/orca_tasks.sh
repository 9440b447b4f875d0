#!/usr/bin/env bash
# The tasks of the screen-reader test (screen_reader_test.py) with Orca itself listening, for a
# look by ear: as run.sh, under Xvfb on a private session bus with a temporary home, Orca runs
# with its debug log on (Debian's `orca`; no synthesiser is needed, the log has every line it
# would speak), the tasks are done by keyboard, and what Orca said after each action is
# printed under the action's name, with the times Orca's event queue overflowed ("DELUGE":
# it then drops what it is sent). An action fails when the queue overflowed meanwhile, and a
# key of the module list gone down at a key every 1.5 s when Orca did not say the module it
# reached. Not part of ctest: Orca is not installed for it.
#   orca_tasks.sh WALKER [TASK]   WALKER: the built ormelin_state_walker; TASK narrows the
#                                 tasks to those whose title holds it
# ORMELIN_ORCA_LOG=FILE keeps Orca's whole debug log there. ORMELIN_SCREEN_READER_MACHINE=1
# adds the tasks done on this machine's own processes (screen_reader_test.py), e.g.
#   ORMELIN_SCREEN_READER_MACHINE=1 orca_tasks.sh WALKER "machine's processes"
# and the module list walked at a person's pace, on the fixed and on this machine's processes:
#   ORMELIN_SCREEN_READER_MACHINE=1 orca_tasks.sh WALKER "module list gone down"
# The one on another user's process needs a user other than root, e.g. as root:
#   setpriv --reuid=nobody --regid=nogroup --clear-groups env ORMELIN_SCREEN_READER_MACHINE=1 \
#     orca_tasks.sh WALKER "another user's"
set -euo pipefail
walker=$1
only=${2:-}
here=$(cd "$(dirname "$0")" && pwd)

for tool in xvfb-run dbus-run-session orca; do
  command -v "$tool" >/dev/null || { echo "orca_tasks: $tool is missing (apt-get install xvfb dbus orca)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/ormelin-orca.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime" "$work/prefs"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export MESA_SHADER_CACHE_DISABLE=true
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_QPA_PLATFORM

cat > "$work/session.sh" <<'EOF'
#!/usr/bin/env bash
# Inside the private session: the AT-SPI bus, Orca (without speech and braille: the log has
# what it would say), then the tasks.
set -u
work=$1 walker=$2 here=$3 only=$4
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
# Orca ends or refuses to start beside any other Orca of the same user on the machine, in any
# session, by the process name ("orca --replace" kills them): this one takes another name and
# ignores them. Its log is written line by line, so the test can wait for it to catch up.
/usr/bin/python3 - "$work" >"$work/orca.out" 2>&1 <<'PYTHON' &
import builtins
import runpy
import sys

work = sys.argv[1]
sys.argv = ["orca", "-d", "speech", "-d", "braille", "-u", work + "/prefs", "--debug-file=" + work + "/orca.log"]
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
names = launcher["main"].__globals__
names["otherOrcas"] = lambda: []
set_name = names["setProcessName"]
names["setProcessName"] = lambda name: set_name("orca-tasks")
names["open"] = lambda path, mode="r": builtins.open(path, mode, buffering=1)
sys.exit(launcher["main"]())
PYTHON
orca=$!
# Orca is ready once it has started and its log has been quiet for three seconds (its start
# waits for a desktop notification service that is not there).
for _ in $(seq 1 600); do
  grep -q "ORCA: Startup complete" "$work/orca.log" 2>/dev/null && break
  sleep 0.1
done
size=-1
for _ in $(seq 1 120); do
  now=$(stat -c %s "$work/orca.log")
  [ "$now" = "$size" ] && break
  size=$now
  sleep 3
done
status=0
ORMELIN_SCREEN_READER_STATES=none ORMELIN_SCREEN_READER_TASKS="$only" ORMELIN_SCREEN_READER_MARKS=1 \
  ORMELIN_SCREEN_READER_ORCA_LOG="$work/orca.log" \
  /usr/bin/python3 "$here/screen_reader_test.py" "$walker" >"$work/tasks.out" 2>&1 || status=$?
kill "$orca" 2>/dev/null
wait "$orca" 2>/dev/null
exit "$status"
EOF
chmod +x "$work/session.sh"

status=0
xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
  dbus-run-session -- "$work/session.sh" "$work" "$walker" "$here" "$only" || status=$?

[ -n "${ORMELIN_ORCA_LOG:-}" ] && cp "$work/orca.log" "$ORMELIN_ORCA_LOG"
# Each action's marks (from the test) with the speech lines Orca logged after it, up to the
# next mark.
/usr/bin/python3 - "$work/tasks.out" "$work/orca.log" <<'EOF'
import re
import sys

tasks, log = sys.argv[1], sys.argv[2]
marks = []
for line in open(tasks, errors="replace"):
    found = re.match(r"MARK (\d\d:\d\d:\d\d\.\d+) (.*)", line.rstrip("\n"))
    if found:
        marks.append((found.group(1), found.group(2)))
    elif not line.startswith("MARK"):
        print(line.rstrip("\n"))
speech = []
deluges = []
for line in open(log, errors="replace"):
    # The time, the text, then the voice the text was given ("{...}").
    found = re.match(r"(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?(?:\{.*)?$", line.rstrip("\n"))
    if found:
        speech.append((found.group(1), found.group(2)))
    found = re.match(r"(\d\d:\d\d:\d\d\.\d+) - EVENT MANAGER: DELUGE", line)
    if found:
        deluges.append(found.group(1))
print()
for index, (at, what) in enumerate(marks):
    until = marks[index + 1][0] if index + 1 < len(marks) else "99"
    print("%s  %s" % (at, what))
    for when, text in speech:
        if at <= when < until and text.strip():
            print("    %s  %s" % (when, text))
    flooded = [when for when in deluges if at <= when < until]
    if flooded:
        print("    DELUGE %d times, from %s to %s" % (len(flooded), flooded[0], flooded[-1]))
print("Orca's queue overflowed (DELUGE) %d times in all" % len(deluges))
EOF
exit "$status"

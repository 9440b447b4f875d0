#!/usr/bin/env python3
# Runs qmllint over QML files and fails on every warning it reports, save one kind: an id
# of the same file reached from inside a component (a delegate, a Component block). Qt 6.4's
# qmllint cannot tie such a name to its object (only `pragma ComponentBehavior: Bound` lets
# it, and Qt 6.4's Loader then refuses to make those components), so it calls it an
# unqualified access. A name that is no id of the file is still a failure, as is any other
# warning.
#
# Usage: qml_lint.py QMLLINT [qmllint options and files]

import json
import re
import subprocess
import sys

ID = re.compile(rb"\bid\s*:\s*([A-Za-z_][A-Za-z0-9_]*)")


def ids_of(path):
    with open(path, "rb") as file:
        return {match.group(1) for match in ID.finditer(file.read())}


def main():
    if len(sys.argv) < 3:
        print(__doc__ or "usage: qml_lint.py QMLLINT [options and files]", file=sys.stderr)
        return 2
    run = subprocess.run([sys.argv[1], "--json", "-", *sys.argv[2:]], capture_output=True)
    try:
        report = json.loads(run.stdout)
    except ValueError:
        sys.stderr.buffer.write(run.stdout + run.stderr)
        print("qml_lint: qmllint gave no report (exit status %d)" % run.returncode, file=sys.stderr)
        return 1

    failures = 0
    for entry in report.get("files", []):
        path = entry["filename"]
        # qmllint counts offsets in UTF-16 units.
        with open(path, "rb") as file:
            source = file.read().decode("utf-8").encode("utf-16-le")
        ids = None
        for warning in entry.get("warnings", []):
            if warning.get("type") not in ("warning", "critical"):
                continue
            if warning.get("message") == "Unqualified access" and "charOffset" in warning:
                start = 2 * warning["charOffset"]
                name = source[start:start + 2 * warning.get("length", 0)].decode("utf-16-le").encode("utf-8")
                if ids is None:
                    ids = ids_of(path)
                if name in ids:
                    continue
            failures += 1
            print("%s:%s:%s: %s" % (path, warning.get("line"), warning.get("column"), warning.get("message")))
        if not entry.get("success", True) and not entry.get("warnings"):
            failures += 1
            print("%s: qmllint could not read it" % path)
    if failures:
        print("qml_lint: %d warning(s)" % failures, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

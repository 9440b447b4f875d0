#!/usr/bin/env python3
"""Lists the tests that ctest skipped, each with the reason the test gave, from ctest's
JUnit report (ctest --output-junit FILE):   python3 scripts/skipped_tests.py FILE
A GoogleTest test's reason is the message after its "Skipped" line; any other test's is the
last line it wrote. Prints nothing when no test was skipped or there is no report."""
import sys
import xml.etree.ElementTree as ElementTree


def reason(output, fallback):
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            message = []
            for text in lines[i + 1:]:
                if not text.strip() or text.startswith("[  SKIPPED ]"):
                    break
                message.append(text.strip())
            if message:
                return " ".join(message)
    said = [line.strip() for line in lines if line.strip()]
    return said[-1] if said else fallback


def main(report):
    try:
        cases = ElementTree.parse(report).getroot().iter("testcase")
    except (OSError, ElementTree.ParseError):
        return
    skipped = [case for case in cases if case.find("skipped") is not None]
    if not skipped:
        return
    print(f"\n{len(skipped)} tests were skipped, each for the reason it gave:")
    for case in skipped:
        fallback = case.find("skipped").get("message") or "no reason given"
        print(f"  {case.get('name')}: {reason(case.findtext('system-out') or '', fallback)}")


if __name__ == "__main__":
    main(sys.argv[1])

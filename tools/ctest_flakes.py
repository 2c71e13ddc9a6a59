#!/usr/bin/env python3
"""Passes CTest's output through and names every flake in it: a test that
failed and then passed on its repeat (a test preset's `until-pass`), which
CTest itself counts as passed and shows only as two result lines.

  ctest --preset win32 2>&1 | tools/ctest_flakes.py [--record FILE]

After the output it prints one line per flake, "flake: NAME failed (RESULT),
then passed on its repeat", and appends the same lines to FILE. The exit
code is 0: a flake is not a failure, but it is never hidden either.
"""
import argparse
import re
import sys

# "12/40 Test #12: name ....***Failed   3.1 sec", and on a repeat the same
# line without the count: "      Test #12: name ....   Passed   2.9 sec".
RESULT = re.compile(r"^\s*(?:\d+/\d+ )?Test\s+#\d+: (\S+) \.+\s*(.*?)\s+[\d.]+ sec\s*$")
NOT_JUDGED = ("Not Run", "Skipped", "Disabled")


def flakes(lines):
    """(name, first failure) of each test that failed and passed later."""
    failed, found = {}, []
    for line in lines:
        m = RESULT.match(line)
        if not m:
            continue
        name, result = m.group(1), m.group(2).lstrip("*").strip()
        if result.startswith("Passed"):
            if name in failed:
                found.append((name, failed.pop(name)))
        elif not result.startswith(NOT_JUDGED):
            failed.setdefault(name, result)
    return found


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--record", help="append the flakes found to this file")
    options = parser.parse_args(argv)
    seen = []
    for line in sys.stdin:
        sys.stdout.write(line)
        sys.stdout.flush()
        seen.append(line)
    report = ["flake: %s failed (%s), then passed on its repeat" % f for f in flakes(seen)]
    if report:
        print("\n".join(report))
        if options.record:
            with open(options.record, "a", encoding="utf-8") as f:
                f.write("\n".join(report) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""A run cut into parts that GNU parallel runs at once, as the README shows:
the parts' outputs joined in order are byte for byte the whole run's, for
every format, --sex any and --case, with counts the parts do not divide and
more parts than names.

  parts_with_parallel_test.py CLI LISTS_DIR

LISTS_DIR holds LASTNAMES.TXT and FIRSTNAMES.TXT; the test adds a female
first-name list of its own beside copies of them.

Skips (exit code 77) with a message where GNU parallel is not installed.
"""

import os
import shutil
import subprocess
import sys
import tempfile

from first_difference import first_difference

# (count, parts, options)
CASES = [
    (100003, 8, ["--format", "txt"]),
    (100003, 8, ["--format", "csv"]),
    (20011, 5, ["--format", "json"]),
    (30001, 3, ["--sex", "any", "--format", "json", "--case", "title"]),
    (30001, 4, ["--sex", "any", "--format", "csv", "--case", "upper"]),
    (3, 7, ["--format", "json"]),
]


FEMALE_FIRST_NAMES = b"MARY           2.629\r\nPATRICIA       1.073\r\nLINDA          1.035\r\n"


def main():
    cli, source_lists = sys.argv[1], sys.argv[2]
    parallel = shutil.which("parallel")
    if parallel is None:
        print("skipped: GNU parallel is not installed (Debian package 'parallel')")
        return 77
    with tempfile.TemporaryDirectory(prefix="ostrelle-parts-") as lists:
        for name in ("LASTNAMES.TXT", "FIRSTNAMES.TXT"):
            shutil.copy(os.path.join(source_lists, name), lists)
        with open(os.path.join(lists, "FEMALEFIRSTNAMES.TXT"), "wb") as female:
            female.write(FEMALE_FIRST_NAMES)
        return check_parts(cli, parallel, lists)


def check_parts(cli, parallel, lists):
    failures = 0
    for count, parts, options in CASES:
        common = [cli, "--count", str(count), "--seed", "45296.789", "--lists", lists] + options
        whole = subprocess.run(common, stdout=subprocess.PIPE, check=True).stdout
        # -k keeps the parts' outputs in the order of their arguments.
        joined = subprocess.run(
            [parallel, "--will-cite", "-k", "--halt", "now,fail=1"] + common +
            ["--part", "{}/" + str(parts), ":::"] + [str(part) for part in range(1, parts + 1)],
            stdout=subprocess.PIPE, check=True).stdout
        what = f"{count} names in {parts} parts, {' '.join(options)}"
        if joined == whole:
            print(f"ok: {what} ({len(whole)} bytes)")
        else:
            failures += 1
            print(f"FAILED: {what}: "
                  + first_difference(joined, whole, "the parts joined", "the whole run"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The sqlite3 shell loads a seeded run of a set with names beyond ASCII
with .import, as docs/guide.md shows, into a database in a scratch folder:
every row comes back, in order, each name as the run wrote it.

  sqlite_load_test.py CLI

CLI is a build's ostrelle-cli, which finds the build's name sets. Skips
(exit code 77) only where sqlite3 is not installed.
"""
import json
import os
import subprocess
import sys

from scratch_services import (ScratchFolder, first_difference, needs_program, run_skipping,
                              seeded_names, supports)

RUN = ["--set", "se", "--count", "5000", "--seed", "8123.5"]

# (what is loaded, the run's extra options, the shell commands that load 'names')
LOADS = [
    # SQLite keeps text as UTF-8, so Windows-1252 comes in through iconv.
    ("csv in Windows-1252", ["--format", "csv"],
     ".import --csv --skip 1 '|iconv -f WINDOWS-1252 -t UTF-8 names' people"),
]
# JSON Lines and UTF-8 CSV, where the program writes them.
UTF8_LOADS = [
    ("csv in UTF-8", ["--format", "csv", "--encoding", "utf-8"],
     ".import --csv --skip 1 names people"),
    # Each line whole into one column: no JSON line holds the unit separator.
    ("JSON Lines", ["--format", "jsonl"],
     "CREATE TEMP TABLE lines (line TEXT);\n"
     ".mode ascii\n.separator \"\\037\" \"\\n\"\n.import names lines\n.mode list\n"
     "INSERT INTO people (first, last) SELECT line ->> 'first', line ->> 'last' "
     "FROM lines ORDER BY rowid;"),
]

READ_BACK = "SELECT json_group_array(json_array(first, last)) FROM (SELECT * FROM people ORDER BY rowid);\n"


def main():
    cli = sys.argv[1]
    sqlite3 = needs_program("sqlite3", "sqlite3")
    loads = LOADS + [load for load in UTF8_LOADS if supports(cli, *load[1])]
    failures = []
    with ScratchFolder("ostrelle-sqlite-") as scratch:
        for what, options, load in loads:
            names = os.path.join(scratch, "names")
            subprocess.run([cli] + RUN + options + ["--output", names], check=True)
            database = os.path.join(scratch, "names.db")
            if os.path.exists(database):
                os.remove(database)
            script = ("CREATE TABLE people (first TEXT, last TEXT);\n" + load + "\n" + READ_BACK)
            # -bail: a failed import ends the shell with an error, not later.
            run = subprocess.run([sqlite3, "-bail", database], input=script.encode("utf-8"),
                                 capture_output=True, cwd=scratch)
            if run.returncode != 0 or run.stderr:
                failures.append(f"{what}: sqlite3 failed: {run.stderr.decode(errors='replace')}")
                continue
            got = [tuple(row) for row in json.loads(run.stdout.decode("utf-8"))]
            expected = seeded_names(cli, RUN)
            if got != expected:
                failures.append(f"{what}: {first_difference(expected, got)}")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"SQLite loaded {', '.join(what for what, _, _ in loads)}")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run_skipping(main)

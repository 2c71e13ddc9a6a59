#!/usr/bin/env python3
"""The sqlite3 shell loads a seeded run of a set with names beyond ASCII
with .import, by docs/guide.md's commands as printed, into a database in a scratch folder:
every row comes back, in order, each name as the run wrote it.

  sqlite_load_test.py CLI

CLI is a build's ostrelle-cli, which finds the build's name sets. Skips
(exit code 77) only where sqlite3 is not installed.
"""
import json
import os
import subprocess
import sys

from scratch_services import (GUIDE, ScratchFolder, first_difference, guide_block,
                              guide_commands, needs_program, run_skipping, seeded_names)

WINDOWS_1252 = ["--encoding", "windows-1252"]
# How the guide says to load a csv file in Windows-1252.
IMPORT_CSV = ".import --csv --skip 1 names.csv people"
IMPORT_1252 = ".import --csv --skip 1 '|iconv -f WINDOWS-1252 -t UTF-8 names.csv' people"


def loads(cli):
    """[(what is loaded, the command that makes the file, the shell commands
    that load it)]: the guide's, and its csv in Windows-1252 as the guide
    says to load it. A release before --encoding writes Windows-1252 only,
    and no JSON Lines."""
    with open(GUIDE, encoding="utf-8") as guide:
        if f"`{IMPORT_1252}`" not in guide.read():
            raise AssertionError("docs/guide.md no longer shows " + IMPORT_1252)
    csv_run, = guide_commands(guide_block("sqlite-csv-run"), cli)
    csv_load = guide_block("sqlite-csv")
    as_1252 = csv_load.replace(IMPORT_CSV, IMPORT_1252)
    jsonl_run, = guide_commands(guide_block("sqlite-jsonl-run"), cli)
    return [("csv", csv_run, csv_load),
            ("csv in Windows-1252", f"{csv_run} {' '.join(WINDOWS_1252)}", as_1252),
            ("JSON Lines", jsonl_run, guide_block("sqlite-jsonl"))]


READ_BACK = "SELECT json_group_array(json_array(first, last)) FROM (SELECT * FROM people ORDER BY rowid);\n"


def main():
    cli = os.path.abspath(sys.argv[1])
    sqlite3 = needs_program("sqlite3", "sqlite3")
    chosen = loads(cli)
    failures = []
    with ScratchFolder("ostrelle-sqlite-") as scratch:
        for what, make, load in chosen:
            subprocess.run(make, shell=True, check=True, cwd=scratch)
            database = os.path.join(scratch, "names.db")
            if os.path.exists(database):
                os.remove(database)
            script = load + READ_BACK
            # -bail: a failed import ends the shell with an error, not later.
            run = subprocess.run([sqlite3, "-bail", database], input=script.encode("utf-8"),
                                 capture_output=True, cwd=scratch)
            if run.returncode != 0 or run.stderr:
                failures.append(f"{what}: sqlite3 failed: {run.stderr.decode(errors='replace')}")
                continue
            got = [tuple(row) for row in json.loads(run.stdout.decode("utf-8"))]
            # The run's own names: its options without --format and --output.
            expected = seeded_names(cli, make.split()[1:make.split().index("--format")])
            if got != expected or len(expected) != 100000:
                failures.append(f"{what}: {first_difference(expected, got)}")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"SQLite loaded {', '.join(what for what, _, _ in chosen)}")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run_skipping(main)

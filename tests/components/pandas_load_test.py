#!/usr/bin/env python3
"""Debian's pandas reads a seeded run of a set with names beyond ASCII by
docs/guide.md's code as printed: csv and JSON Lines give every row back, in
order, each name as the run wrote it, and so do csv in Windows-1252 read as
the guide says and the program's output read straight from a pipe.

  pandas_load_test.py CLI

CLI is a build's ostrelle-cli, which finds the build's name sets. pandas is
run by Debian's own Python (/usr/bin/python3), where python3-pandas
installs it; skips (exit code 77) only where that has no pandas.
"""
import json
import os
import subprocess
import sys

from scratch_services import (GUIDE, ScratchFolder, Skip, first_difference, guide_block,
                              run_skipping, seeded_names)

DEBIAN_PYTHON = "/usr/bin/python3"
RUN = ["--set", "se", "--count", "20000", "--seed", "42"]
READ_1252 = 'pandas.read_csv("names.csv", encoding="cp1252", keep_default_na=False)'
# Each frame the guide's code makes, as [[first, last], ...].
SHOW = ("\nimport json, sys\n"
        "json.dump({name: frame[['first', 'last']].values.tolist()\n"
        "           for name, frame in list(globals().items())\n"
        "           if isinstance(frame, pandas.DataFrame)}, sys.stdout)\n")


def main():
    cli = os.path.abspath(sys.argv[1])
    if subprocess.run([DEBIAN_PYTHON, "-c", "import pandas"], capture_output=True).returncode:
        raise Skip(f"{DEBIAN_PYTHON} has no pandas (Debian package 'python3-pandas')")
    with open(GUIDE, encoding="utf-8") as guide:
        if f"`{READ_1252}`" not in guide.read():
            raise AssertionError("docs/guide.md no longer shows " + READ_1252)
    code = guide_block("pandas")
    cp1252_code = f"import pandas\n\npeople_1252 = {READ_1252}\n"
    # (the guide's code, [(format options, file)], the frames it must make)
    cases = [(code, [([], "csv"), ([], "jsonl")], ["people", "same"]),
             (cp1252_code, [(["--encoding", "windows-1252"], "csv")], ["people_1252"]),
             # Straight from the program: its 1,000 names, the first of the run's.
             (guide_block("pandas-pipe"), [], ["people"])]
    expected = seeded_names(cli, RUN)
    failures = []
    with ScratchFolder("ostrelle-pandas-") as scratch:
        programs = os.path.join(scratch, "bin")
        os.mkdir(programs)
        os.symlink(cli, os.path.join(programs, "ostrelle-cli"))
        env = dict(os.environ, PATH=programs + os.pathsep + os.environ["PATH"])
        for source, files, frames in cases:
            for options, file_format in files:
                subprocess.run([cli] + RUN + options + ["--format", file_format, "--output",
                                                        f"names.{file_format}"],
                               check=True, cwd=scratch)
            run = subprocess.run([DEBIAN_PYTHON, "-c", source + SHOW], capture_output=True,
                                 text=True, cwd=scratch, env=env)
            if run.returncode != 0:
                failures.append(f"the guide's pandas code failed: {run.stderr}")
                continue
            got = json.loads(run.stdout)
            if sorted(got) != sorted(frames):
                failures.append(f"the guide's code made the frames {sorted(got)}, not {frames}")
            for frame in frames:
                rows = [tuple(row) for row in got.get(frame, [])]
                if rows != expected[:len(rows)] or len(rows) not in (1000, len(expected)):
                    failures.append(f"{frame}: {first_difference(expected, rows)}")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"pandas read {', '.join(frame for _, _, frames in cases for frame in frames)}")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run_skipping(main)

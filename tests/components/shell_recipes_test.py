#!/usr/bin/env python3
"""docs/guide.md's shell recipes, run as printed in a scratch folder with
the build's ostrelle-cli first on PATH (and the parts' count made smaller):
GNU parallel and xargs -P write parts that join into the whole run, and a
data set recorded with its lists, release and checksums checks out later,
and fails the check when its lists change; a --unique count above what the
lists can give says what the guide shows.

  shell_recipes_test.py CLI

Skips (exit code 77) only where GNU parallel is not installed.
"""
import os
import subprocess
import sys

from scratch_services import ScratchFolder, guide_block, needs_program, run_skipping

GUIDE_COUNT, COUNT = "--count 100000000", "--count 100003"
LIST_FILES = ("FEMALEFIRSTNAMES.TXT", "FIRSTNAMES.TXT", "LASTNAMES.TXT")


def run_block(name, scratch, env, smaller=False):
    text = guide_block(name)
    if smaller:
        if GUIDE_COUNT not in text:
            raise AssertionError(f"the guide's {name} block no longer has {GUIDE_COUNT}")
        text = text.replace(GUIDE_COUNT, COUNT)
    return subprocess.run(["sh", "-e", "-c", text], capture_output=True, cwd=scratch, env=env)


def read(path):
    with open(path, "rb") as contents:
        return contents.read()


def check_unique_limit(cli):
    """The --unique count the lists cannot give: exit 2, the guide's message."""
    command, shown = guide_block("unique-limit").splitlines()
    run = subprocess.run(command.replace("ostrelle-cli", cli, 1).split(), capture_output=True)
    if run.returncode != 2 or run.stdout or run.stderr.decode() != shown[2:] + "\n":
        return [f"unique-limit: exit {run.returncode}, {run.stderr!r}; the guide shows {shown!r}"]
    return []


def main():
    cli = os.path.abspath(sys.argv[1])
    needs_program("parallel", "parallel")
    failures = []
    with ScratchFolder("ostrelle-recipes-") as scratch:
        programs = os.path.join(scratch, "bin")
        os.mkdir(programs)
        os.symlink(cli, os.path.join(programs, "ostrelle-cli"))
        env = dict(os.environ, PATH=programs + os.pathsep + os.environ["PATH"])
        work = os.path.join(scratch, "work")
        os.mkdir(work)
        whole = subprocess.run([cli, "--set", "se", "--seed", "42", "--format", "csv"] +
                               COUNT.split(), capture_output=True, check=True).stdout
        for name in ("parallel", "xargs"):
            run = run_block(name, work, env, smaller=True)
            names = os.path.join(work, "names.csv")
            if run.returncode != 0:
                failures.append(f"{name}: exit {run.returncode}: {run.stderr.decode(errors='replace')[-600:]}")
            elif read(names) != whole:
                failures.append(f"{name}: the joined parts are not the whole run")
            left = sorted(f for f in os.listdir(work) if f != "names.csv")
            if left:
                failures.append(f"{name}: left {left}")
            if os.path.exists(names):
                os.remove(names)

        # Keep the lists, record the data set, check it again; then change a list.
        steps = [(name, run_block(name, work, env)) for name in ("keep-lists", "record", "check-again")]
        for name, run in steps:
            if run.returncode != 0:
                failures.append(f"{name}: exit {run.returncode}: {run.stderr.decode(errors='replace')[-600:]}")
        set_folder = os.path.join(os.path.dirname(cli), "..", "lists", "se")
        for file in LIST_FILES:
            kept = os.path.join(work, "lists-se", file)
            if not os.path.exists(kept) or read(kept) != read(os.path.join(set_folder, file)):
                failures.append(f"keep-lists: lists-se/{file} is not the set's")
        manifest = read(os.path.join(work, "names.manifest")).decode().splitlines()
        checked = steps[2][1].stdout.decode().splitlines()
        if len(manifest) != 6 or not manifest[0].startswith("ostrelle-cli "):
            failures.append(f"record: the manifest is {manifest}")
        if checked != [f"lists-se/{file}: OK" for file in LIST_FILES] + ["names.csv: OK"]:
            failures.append(f"check-again: sha256sum -c said {checked}")
        with open(os.path.join(work, "lists-se", "LASTNAMES.TXT"), "r+b") as changed:
            changed.write(b"X")
        again = run_block("check-again", work, env)
        if again.returncode == 0:
            failures.append("check-again: a changed list still checks out")
    failures += check_unique_limit(cli)
    for failure in failures:
        print(failure, file=sys.stderr)
    print("the guide's parallel, xargs and data set recipes ran as printed")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run_skipping(main)

#!/usr/bin/env python3
"""Whole-process benchmark of ostrelle-cli's options on the census lists:
32767 names plain, with --unique, and with --unique --case title --format
json, interleaved so that all see the same machine; and --check. Prints
medians and the ratio of each run to the plain one (the bound for --unique
is 1.5x).

Usage: bench/cli_options_run.py [BUILD_DIR] [--runs N]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CENSUS = os.path.normpath(os.path.join(HERE, "..", "..", "shared", "data", "census-1990"))


def timed_run(command):
    """Runs command with its output discarded; returns its wall-clock seconds."""
    start = time.perf_counter()
    status = subprocess.run(command, stdout=subprocess.DEVNULL).returncode
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{' '.join(command)} failed with status {status}")
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default=os.path.join(HERE, "..", "build", "native"))
    parser.add_argument("--runs", type=int, default=51)
    args = parser.parse_args()
    if not os.path.exists(os.path.join(CENSUS, "dist.all.last")):
        print(f"skipped: the census lists are not at {CENSUS}")
        return
    cli = os.path.join(args.build_dir, "cli", "ostrelle-cli")

    with tempfile.TemporaryDirectory() as lists:
        os.symlink(os.path.join(CENSUS, "dist.all.last"), os.path.join(lists, "LASTNAMES.TXT"))
        os.symlink(os.path.join(CENSUS, "dist.male.first"), os.path.join(lists, "FIRSTNAMES.TXT"))
        plain = [cli, "--count", "32767", "--seed", "1", "--lists", lists]
        runs = {
            "plain": plain,
            "--unique": plain + ["--unique"],
            "--unique --case title --format json": plain + ["--unique", "--case", "title",
                                                            "--format", "json"],
            "--check": [cli, "--check", "--lists", lists],
        }
        times = {name: [] for name in runs}
        for _ in range(args.runs):
            for name, command in runs.items():
                times[name].append(timed_run(command))

    medians = {name: statistics.median(values) * 1000 for name, values in times.items()}
    print(f"runs: {args.runs}, census lists, 32767 names")
    for name, median in medians.items():
        ratio = "" if name == "--check" else f"  {median / medians['plain']:.2f}x plain"
        print(f"{name:38} median {median:6.2f} ms{ratio}")


if __name__ == "__main__":
    main()

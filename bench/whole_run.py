#!/usr/bin/env python3
"""Whole-process benchmark: ostrelle-cli writing 32767 names from the census
lists, against the bare cost of reading both lists and writing as many bytes.

Usage: bench/whole_run.py [BUILD_DIR] [--runs N]
Prints medians, their ratio and the peak resident memory of the CLI run.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# Peak memory comes from GNU time (Debian package "time").

HERE = os.path.dirname(os.path.abspath(__file__))
CENSUS = os.path.normpath(os.path.join(HERE, "..", "..", "shared", "data", "census-1990"))


def timed_run(command, stdout):
    """Runs command; returns its wall-clock seconds."""
    start = time.perf_counter()
    status = subprocess.run(command, stdout=stdout).returncode
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command[0]} failed with status {status}")
    return elapsed


def peak_resident_kib(command):
    """Peak resident memory of command, through GNU time: a child of this
    Python process would inherit the interpreter's own peak in its figure."""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                       stdout=subprocess.DEVNULL, check=True)
        return int(report.read().split()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default=os.path.join(HERE, "..", "build", "native"))
    parser.add_argument("--runs", type=int, default=51)
    args = parser.parse_args()
    if not os.path.exists(os.path.join(CENSUS, "dist.all.last")):
        print(f"skipped: the census lists are not at {CENSUS}")
        return
    cli = os.path.join(args.build_dir, "cli", "ostrelle-cli")
    bare = os.path.join(args.build_dir, "bench", "ostrelle_bare_io")

    with tempfile.TemporaryDirectory() as lists:
        os.symlink(os.path.join(CENSUS, "dist.all.last"), os.path.join(lists, "LASTNAMES.TXT"))
        os.symlink(os.path.join(CENSUS, "dist.male.first"), os.path.join(lists, "FIRSTNAMES.TXT"))
        output = os.path.join(lists, "names.txt")
        cli_command = [cli, "--count", "32767", "--seed", "1", "--lists", lists, "--output", output]
        subprocess.run(cli_command, check=True)
        size = os.path.getsize(output)
        bare_command = [bare, os.path.join(lists, "LASTNAMES.TXT"),
                        os.path.join(lists, "FIRSTNAMES.TXT"), str(size)]

        cli_times, bare_times = [], []
        for _ in range(args.runs):  # interleaved, so both see the same machine
            with open(output + ".bare", "wb") as bare_out:
                bare_times.append(timed_run(bare_command, bare_out))
            cli_times.append(timed_run(cli_command, subprocess.DEVNULL))
        peaks = [peak_resident_kib(cli_command) for _ in range(5)]

    cli_median = statistics.median(cli_times) * 1000
    bare_median = statistics.median(bare_times) * 1000
    print(f"runs: {args.runs}, output: {size} bytes")
    print(f"bare read + write:         median {bare_median:.2f} ms")
    print(f"ostrelle-cli 32767 names:  median {cli_median:.2f} ms")
    print(f"ratio:                     {cli_median / bare_median:.2f}x (target 1.5x)")
    print(f"peak resident memory:      median {statistics.median(peaks) / 1024:.2f} MiB (target 6 MiB)")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Whole-process benchmark of --check on a list far longer than any real one:
3,000,000 different surnames, against a plain run on the same lists. --check
must stay within a few bytes a line; a plain run's memory does not grow with
the list at all.

Usage: bench/check_large_list.py [BUILD_DIR] [--runs N]
Prints medians of the wall clock, CPU time and peak resident memory.
"""
import os
import statistics
import tempfile

from census_runs import parse_arguments, peak_resident_kib, timed_run_with_cpu

NAMES = 3_000_000


def write_lists(folder):
    with open(os.path.join(folder, "LASTNAMES.TXT"), "w", newline="") as last:
        last.writelines(f"N{i:<13} 0.001\r\n" for i in range(NAMES))
    with open(os.path.join(folder, "FIRSTNAMES.TXT"), "w", newline="") as first:
        first.write("JAMES          3.318\r\n")


def main():
    args = parse_arguments()
    cli = os.path.join(args.build_dir, "cli", "ostrelle-cli")
    runs = max(1, args.runs // 10)
    with tempfile.TemporaryDirectory() as lists:
        write_lists(lists)
        commands = {
            "--check": [cli, "--check", "--lists", lists],
            "plain run, 32767 names": [cli, "--count", "32767", "--seed", "1", "--lists", lists],
        }
        for name, command in commands.items():
            results = [timed_run_with_cpu(command) for _ in range(runs)]
            peaks = [peak_resident_kib(command) for _ in range(3)]
            wall = statistics.median(r[0] for r in results) * 1000
            cpu = statistics.median(r[1] for r in results) * 1000
            peak = statistics.median(peaks) / 1024
            print(f"{name:24} {NAMES} lines: median {wall:7.1f} ms wall, {cpu:7.1f} ms CPU, "
                  f"peak {peak:6.1f} MiB")


if __name__ == "__main__":
    main()

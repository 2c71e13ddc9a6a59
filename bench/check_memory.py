#!/usr/bin/env python3
"""Peak memory and time of --check on the census lists and on two lists as
large as the tool takes (256 MiB): one of blank lines only, and one of
38,000,000 different names. --check must stay within 64 MiB on any of them.

Usage: bench/check_memory.py [BUILD_DIR] [--runs N]
Prints, for each list, medians of the wall clock, CPU time and peak resident
memory of whole --check processes (N runs of the census lists, 3 of the large
ones).
"""
import os
import statistics
import subprocess
import tempfile
import time

from census_runs import census_list_folder, parse_arguments

LIST_BYTES = 256 << 20
DISTINCT_NAMES = 38_000_000


def check_once(cli, lists):
    """One --check process: wall seconds, CPU seconds, peak KiB, exit code."""
    start = time.perf_counter()
    process = subprocess.Popen([cli, "--check", "--lists", lists], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def report(name, cli, lists, runs):
    results = [check_once(cli, lists) for _ in range(runs)]
    wall = statistics.median(r[0] for r in results)
    cpu = statistics.median(r[1] for r in results)
    peak = statistics.median(r[2] for r in results) / 1024
    print(f"{name:40} median {wall:8.3f} s wall, {cpu:8.3f} s CPU, peak {peak:6.1f} MiB "
          f"(exit {results[0][3]}, {runs} runs)")


def write_blank_lines(folder):
    with open(os.path.join(folder, "LASTNAMES.TXT"), "wb") as last:
        block = b"\n" * (1 << 20)
        for _ in range(LIST_BYTES >> 20):
            last.write(block)
    with open(os.path.join(folder, "FIRSTNAMES.TXT"), "wb") as first:
        first.write(b"JAMES          3.318\r\n")


def write_distinct_names(folder):
    """38,000,000 six-letter names, one a line: 266,000,000 bytes."""
    letters = [chr(ord("A") + i) for i in range(26)]
    with open(os.path.join(folder, "LASTNAMES.TXT"), "w", newline="") as last:
        written = 0
        for a in letters:
            for b in letters:
                for c in letters:
                    if written >= DISTINCT_NAMES:
                        break
                    prefix = a + b + c
                    count = min(26 ** 3, DISTINCT_NAMES - written)
                    last.write("".join(f"{prefix}{d}{e}{f}\n" for d in letters for e in letters
                                       for f in letters)[: count * 7])
                    written += count
    with open(os.path.join(folder, "FIRSTNAMES.TXT"), "wb") as first:
        first.write(b"JAMES          3.318\r\n")


def main():
    args = parse_arguments()
    cli = os.path.join(args.build_dir, "cli", "ostrelle-cli")
    with census_list_folder(args.build_dir) as census:
        if census is not None:
            report("census lists", cli, census, args.runs)
    for name, write in (("256 MiB of blank lines", write_blank_lines),
                        (f"{DISTINCT_NAMES:,} different names", write_distinct_names)):
        with tempfile.TemporaryDirectory() as lists:
            write(lists)
            report(name, cli, lists, 3)


if __name__ == "__main__":
    main()

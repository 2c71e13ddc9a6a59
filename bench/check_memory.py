#!/usr/bin/env python3
"""Peak memory of plain runs of any count, and of --check on large lists.

Plain runs (--only plain): ostrelle-cli writing 32,767 to 10^8 names from the
census lists to /dev/null, in each format, must keep the peak resident
memory of a 32,767-name run (under 6 MiB): names are written as they are
made, json too.

--check (--only check): on the census lists and on two lists as large as the
tool takes (256 MiB), one of blank lines only and one of 38,000,000 different
names, --check must stay within 64 MiB.

Usage: bench/check_memory.py [BUILD_DIR] [--runs N] [--only plain|check]
Prints, for each run, medians of the wall clock, CPU time and peak resident
memory of whole processes (N runs of the census lists, 3 of the large ones
and of plain runs of 10^7 names or more).
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

from census_runs import HERE, census_list_folder

LIST_BYTES = 256 << 20
DISTINCT_NAMES = 38_000_000


# Plain runs: (count, options), each written to /dev/null.
PLAIN_RUNS = [
    (32_767, []),
    (1_000_000, []),
    (100_000_000, []),
    (32_767, ["--format", "json"]),
    (10_000_000, ["--format", "json"]),
    (10_000_000, ["--sex", "any", "--format", "csv", "--case", "title"]),
    (100_000_000, ["--part", "3/4", "--seed", "1"]),
]


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default=os.path.join(HERE, "..", "build", "native"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", choices=("plain", "check"))
    return parser.parse_args()


def run_once(command):
    """One process: wall seconds, CPU seconds, peak KiB, exit code. The peak
    comes from GNU time (Debian package "time"): a child of this Python
    process would inherit the interpreter's own peak in its figure."""
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%M", "-o", peak.name] + command,
                                   stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        return (wall, usage.ru_utime + usage.ru_stime, int(peak.read().split()[-1]),
                os.waitstatus_to_exitcode(status))


def report(name, cli, lists, runs):
    report_runs(name, [cli, "--check", "--lists", lists], runs)


def report_runs(name, command, runs):
    results = [run_once(command) for _ in range(runs)]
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


def plain_runs(cli, build_dir, runs):
    with census_list_folder(build_dir) as census:
        if census is None:
            return
        for count, options in PLAIN_RUNS:
            command = [cli, "--count", str(count), "--lists", census, "--output", "/dev/null"] + options
            report_runs(f"{count:,} names {' '.join(options)}", command,
                        3 if count >= 10_000_000 else runs)


def main():
    args = parse_arguments()
    cli = os.path.join(args.build_dir, "cli", "ostrelle-cli")
    if args.only != "check":
        plain_runs(cli, args.build_dir, args.runs)
    if args.only == "plain":
        return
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

#!/usr/bin/env python3
"""--unique against a plain run as a user sees them: the whole ostrelle-cli,
lists loaded and names written to /dev/null, on the census lists (--sex
male, seed 1). The plain run draws on every processor, and so does the
--unique run, on a team of threads; it is also run on one thread alone
(OSTRELLE_THREADS=1). Runs are interleaved, so that both see the same machine, and
another build's ostrelle-cli (--before) can be interleaved with them to
compare a change. Prints the medians of wall clock, CPU and peak memory and
each --unique run's wall clock over the plain run's.

Usage: bench/unique_cli_runs.py [BUILD_DIR] [--runs N] [--count N] [--before CLI]
"""
import argparse
import os
import statistics
import sys

from census_runs import HERE, census_list_folder, peak_resident_kib, timed_run_with_cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default=os.path.join(HERE, "..", "build", "native"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--count", default="1e7")
    parser.add_argument("--before", help="another build's ostrelle-cli, run with --unique as well")
    args = parser.parse_args()
    cli = os.path.join(args.build_dir, "cli", "ostrelle-cli")

    with census_list_folder(args.build_dir) as lists:
        if lists is None:
            return
        common = ["--count", args.count, "--seed", "1", "--sex", "male", "--quiet",
                  "--output", "/dev/null", "--lists", lists]
        commands = {
            "plain": [cli] + common,
            "unique": [cli] + common + ["--unique"],
            "unique, 1 thread": ["env", "OSTRELLE_THREADS=1", cli] + common + ["--unique"],
        }
        if args.before:
            commands["unique before"] = [args.before] + common + ["--unique"]
        times = {name: [] for name in commands}
        for _ in range(args.runs):
            for name, command in commands.items():
                times[name].append(timed_run_with_cpu(command))
        plain_wall = statistics.median(wall for wall, _ in times["plain"])
        for name, command in commands.items():
            wall = statistics.median(w for w, _ in times[name])
            cpu = statistics.median(c for _, c in times[name])
            peak = peak_resident_kib(command) / 1024
            print(f"{name:16} wall {wall:6.3f} s  cpu {cpu:6.3f} s  peak {peak:5.1f} MiB  "
                  f"wall/plain {wall / plain_wall:5.1f}x")
        with open("/proc/loadavg", encoding="ascii") as load:
            print(f"load average: {' '.join(load.read().split()[:3])}")


if __name__ == "__main__":
    sys.exit(main())

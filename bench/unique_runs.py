#!/usr/bin/env python3
"""--unique at scale on the census lists: 10^6 and 10^7 unique names against
plain runs of the same count, interleaved so that all see the same machine,
and every full name the lists can give (--all). Each run is a process of
its own (build/native/bench/ostrelle_bench_unique), which reports the time
its names took, without loading the lists, and its peak resident memory.
Prints medians and the ratio of each unique run to the plain one.

Usage: bench/unique_runs.py [BUILD_DIR] [--runs N] [--all-runs N] [--sex any]
"""
import argparse
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(program, arguments):
    """One run's figures: names, wall_s, cpu_s and peak_mib."""
    result = subprocess.run([program] + arguments, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{program} {' '.join(arguments)} failed: {result.stderr.strip()}")
    fields = result.stdout.split()
    return {fields[i]: float(fields[i + 1]) for i in range(0, len(fields), 2)}


def median_of(runs, key):
    return statistics.median(r[key] for r in runs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default=os.path.join(HERE, "..", "build", "native"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--all-runs", type=int, default=1)
    parser.add_argument("--sex", default="male")
    args = parser.parse_args()
    program = os.path.join(args.build_dir, "bench", "ostrelle_bench_unique")
    sex = ["--sex", args.sex]

    for count in ("1000000", "10000000"):
        plain, unique = [], []
        for _ in range(args.runs):
            plain.append(run(program, [count, "--plain"] + sex))
            unique.append(run(program, [count] + sex))
        ratio = median_of(unique, "cpu_s") / median_of(plain, "cpu_s")
        for name, runs in (("plain", plain), ("unique", unique)):
            print(f"{int(count):>11,} {name:6}  wall {median_of(runs, 'wall_s'):7.3f} s  "
                  f"cpu {median_of(runs, 'cpu_s'):7.3f} s  peak {median_of(runs, 'peak_mib'):6.1f} MiB")
        print(f"{'':11} unique/plain (cpu): {ratio:.1f}x")

    if args.all_runs > 0:
        every = [run(program, ["all"] + sex) for _ in range(args.all_runs)]
        print(f"{int(every[0]['names']):>11,} unique (every full name)  wall "
              f"{median_of(every, 'wall_s'):7.1f} s  cpu {median_of(every, 'cpu_s'):7.1f} s  "
              f"peak {median_of(every, 'peak_mib'):6.1f} MiB")


if __name__ == "__main__":
    main()

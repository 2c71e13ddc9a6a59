#!/usr/bin/env python3
"""Whole-process benchmark: ostrelle-cli writing 32767 names from the census
lists, against the bare cost of reading both lists and writing as many bytes.

Usage: bench/whole_run.py [BUILD_DIR] [--runs N]
Prints medians of the wall clock and of the CPU time, their ratios, and the
peak resident memory of the CLI run.
"""
import os
import statistics
import subprocess

from census_runs import census_list_folder, parse_arguments, peak_resident_kib, timed_run_with_cpu

def main():
    args = parse_arguments()
    cli = os.path.join(args.build_dir, "cli", "ostrelle-cli")
    bare = os.path.join(args.build_dir, "bench", "ostrelle_bare_io")

    with census_list_folder(args.build_dir) as lists:
        if lists is None:
            return
        output = os.path.join(lists, "names.txt")
        cli_command = [cli, "--count", "32767", "--seed", "1", "--lists", lists, "--output", output]
        subprocess.run(cli_command, check=True)
        size = os.path.getsize(output)
        bare_command = [bare, os.path.join(lists, "LASTNAMES.TXT"),
                        os.path.join(lists, "FIRSTNAMES.TXT"), str(size), output + ".bare"]

        cli_runs, bare_runs = [], []
        for _ in range(args.runs):  # interleaved, so both see the same machine
            bare_runs.append(timed_run_with_cpu(bare_command, subprocess.DEVNULL))
            cli_runs.append(timed_run_with_cpu(cli_command, subprocess.DEVNULL))
        peaks = [peak_resident_kib(cli_command) for _ in range(5)]

    print(f"runs: {args.runs}, output: {size} bytes")
    for what, index in (("wall clock", 0), ("CPU time", 1)):
        bare_median = statistics.median(run[index] for run in bare_runs) * 1000
        cli_median = statistics.median(run[index] for run in cli_runs) * 1000
        print(f"{what}:")
        print(f"  bare read + write:         median {bare_median:.2f} ms")
        print(f"  ostrelle-cli 32767 names:  median {cli_median:.2f} ms")
        print(f"  ratio:                     {cli_median / bare_median:.2f}x (target 1.5x)")
    print(f"peak resident memory:      median {statistics.median(peaks) / 1024:.2f} MiB (target 6 MiB)")


if __name__ == "__main__":
    main()

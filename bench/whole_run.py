#!/usr/bin/env python3
"""Whole-process benchmark: ostrelle-cli writing 32767 names from the census
lists, against the bare cost of reading both lists and writing as many bytes.

Usage: bench/whole_run.py [BUILD_DIR] [--runs N]
Prints medians, their ratio and the peak resident memory of the CLI run.
"""
import os
import statistics
import subprocess
import tempfile

from census_runs import census_list_folder, parse_arguments, timed_run

# Peak memory comes from GNU time (Debian package "time").


def peak_resident_kib(command):
    """Peak resident memory of command, through GNU time: a child of this
    Python process would inherit the interpreter's own peak in its figure."""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                       stdout=subprocess.DEVNULL, check=True)
        return int(report.read().split()[-1])


def main():
    args = parse_arguments()
    cli = os.path.join(args.build_dir, "cli", "ostrelle-cli")
    bare = os.path.join(args.build_dir, "bench", "ostrelle_bare_io")

    with census_list_folder() as lists:
        if lists is None:
            return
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

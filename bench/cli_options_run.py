#!/usr/bin/env python3
"""Whole-process benchmark of ostrelle-cli's options on the census lists:
32767 names plain, with --unique, and with --unique --case title --format
json, interleaved so that all see the same machine; and --check. Prints
medians and the ratio of each run to the plain one (the bound for --unique
is 1.5x).

Usage: bench/cli_options_run.py [BUILD_DIR] [--runs N]
"""
import os
import statistics

from census_runs import census_list_folder, parse_arguments, timed_run


def main():
    args = parse_arguments()
    cli = os.path.join(args.build_dir, "cli", "ostrelle-cli")

    with census_list_folder(args.build_dir) as lists:
        if lists is None:
            return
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

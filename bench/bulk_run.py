#!/usr/bin/env python3
"""Plain bulk runs against the bare cost of writing their bytes.

ostrelle-cli writes 10^6, 10^7 and 10^8 names from the census lists (seed 1,
--sex male, txt) to a file and to a pipe, and 10^8 to /dev/null;
bench/bare_io.cc reads the same lists and writes as many bytes from memory
to the same place. The two run interleaved, so that both see the same
machine. A pipe's reader is `cat > /dev/null` for both.

Usage: bench/bulk_run.py [BUILD_DIR] [--runs N] [--counts 1000000,...]
Prints, for each count and place, the medians of the wall clock, names per
second and the ratio of the tool's time to the bare program's. Every run
starts after a sync, so that no run pays for the one before it.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

from census_runs import census_folder, census_list_folder

HERE = os.path.dirname(os.path.abspath(__file__))


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default=os.path.join(HERE, "..", "build", "native"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--counts", default="1000000,10000000,100000000")
    return parser.parse_args()


def wall_seconds(shell_command):
    # Dirty pages of the run before would slow this one's writes down as the
    # kernel writes them back: each run starts with none.
    os.sync()
    start = time.perf_counter()
    subprocess.run(["sh", "-c", shell_command], check=True)
    return time.perf_counter() - start


def quoted(*words):
    return " ".join("'" + word.replace("'", "'\\''") + "'" for word in words)


def main():
    args = parse_arguments()
    cli = os.path.join(args.build_dir, "cli", "ostrelle-cli")
    bare = os.path.join(args.build_dir, "bench", "ostrelle_bare_io")
    counts = [int(count) for count in args.counts.split(",")]
    with census_list_folder(args.build_dir) as lists, tempfile.TemporaryDirectory(dir=HERE + "/..") as scratch:
        if lists is None:
            return
        output = os.path.join(scratch, "names.txt")
        list_files = [os.path.join(lists, "LASTNAMES.TXT"), os.path.join(lists, "FIRSTNAMES.TXT")]
        print(f"runs: {args.runs} of each, interleaved; threads: all ({os.cpu_count()} processors)")
        print(f"{'names':>11} {'to':8} {'ostrelle-cli':>13} {'names/s':>13} {'bare':>10} {'ratio':>6}")
        for count in counts:
            tool = [cli, "--count", str(count), "--seed", "1", "--lists", lists, "--quiet"]
            subprocess.run(tool + ["--output", output], check=True)
            size = os.path.getsize(output)
            places = [("file", " --output " + quoted(output), quoted(output)),
                      ("pipe", " | cat > /dev/null", quoted("/dev/stdout") + " | cat > /dev/null")]
            if count >= 100_000_000:
                places.append(("/dev/null", " --output /dev/null", quoted("/dev/null")))
            for place, tool_tail, bare_target in places:
                tool_command = quoted(*tool) + tool_tail
                bare_command = quoted(bare, *list_files, str(size)) + " " + bare_target
                tool_times, bare_times = [], []
                for _ in range(args.runs):
                    bare_times.append(wall_seconds(bare_command))
                    tool_times.append(wall_seconds(tool_command))
                tool_median = statistics.median(tool_times)
                bare_median = statistics.median(bare_times)
                print(f"{count:>11,} {place:8} {tool_median * 1000:>10.1f} ms {count / tool_median:>13,.0f}"
                      f" {bare_median * 1000:>7.1f} ms {tool_median / bare_median:>5.2f}x")
            os.remove(output)
    print(f"census lists: {census_folder(args.build_dir)}")


if __name__ == "__main__":
    main()

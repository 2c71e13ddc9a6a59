#!/usr/bin/env python3
"""The Python module against ostrelle-cli and against the Python generator
users compare it with (Debian's python3-fake-factory), on the census lists:

  names   ostrelle.names(N) into a list, timed inside the interpreter
  write   ostrelle.write(path, N) inside the interpreter, and as a whole
          process (the interpreter's start included) paired run by run with
          ostrelle-cli --output writing the same file
  faker   Faker('en_US').name() N times, written to a file, as a whole
          process, paired with the module's write

at N = 10^5 and 10^6. Runs are interleaved so that each pair sees the same
machine; medians and the medians of the pairs' ratios are printed.

Usage: bench/python_module_runs.py [BUILD_DIR] [--runs N] [--faker-runs N]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

from census_runs import HERE, census_list_folder, timed_run

PYTHON = "/usr/bin/python3"  # the system's Python, whose packages the module and Faker are


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default=os.path.join(HERE, "..", "build", "native"))
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--faker-runs", type=int, default=3)
    return parser.parse_args()


def in_process_seconds(module_dir, call, runs):
    """The median time of `call` (Python text) inside one interpreter, the
    lists' loading included, the interpreter's start not."""
    script = f"""
import statistics, time, ostrelle
calls = []
for _ in range({runs}):
    start = time.perf_counter()
    {call}
    calls.append(time.perf_counter() - start)
print(statistics.median(calls))
"""
    process = subprocess.run([PYTHON, "-c", script], stdout=subprocess.PIPE, check=True,
                             env=dict(os.environ, PYTHONPATH=module_dir))
    return float(process.stdout)


def main():
    args = parse_arguments()
    build = os.path.abspath(args.build_dir)
    cli = os.path.join(build, "cli", "ostrelle-cli")
    module_dir = os.path.join(build, "python")
    os.environ["PYTHONPATH"] = module_dir
    with census_list_folder(build) as lists, tempfile.TemporaryDirectory() as scratch:
        if lists is None:
            return
        ours, theirs = os.path.join(scratch, "module.txt"), os.path.join(scratch, "cli.txt")
        for count in (10**5, 10**6):
            module_write = [PYTHON, "-c", f"import ostrelle; ostrelle.write({ours!r}, {count}, "
                                          f"lists={lists!r}, seed=1)"]
            cli_write = [cli, "--count", str(count), "--lists", lists, "--seed", "1", "--output",
                         theirs, "--quiet"]
            faker_write = [PYTHON, "-c",
                           "from faker import Faker\nfake = Faker('en_US')\n"
                           f"with open({theirs!r}, 'w') as out:\n"
                           f"    for _ in range({count}): out.write(fake.name() + '\\n')\n"]
            names = in_process_seconds(
                module_dir, f"assert len(ostrelle.names({count}, lists={lists!r}, seed=1)) == {count}",
                args.runs)
            write = in_process_seconds(
                module_dir, f"ostrelle.write({ours!r}, {count}, lists={lists!r}, seed=1)", args.runs)
            pairs = []
            for _ in range(args.runs):
                pairs.append((timed_run(module_write), timed_run(cli_write)))
            with open(ours, "rb") as a, open(theirs, "rb") as b:
                if a.read() != b.read():
                    sys.exit("ostrelle.write's file is not ostrelle-cli's")
            faker_pairs = []
            for _ in range(args.faker_runs):
                faker_pairs.append((timed_run(faker_write), timed_run(module_write)))

            print(f"{count} names, census lists:")
            print(f"  ostrelle.names() into a list:     median {names * 1000:.1f} ms (target 500 ms at 10^6)")
            print(f"  ostrelle.write() in the interpreter: median {write * 1000:.1f} ms")
            print(f"  ostrelle.write(), whole process:  median {statistics.median(p[0] for p in pairs) * 1000:.1f} ms")
            print(f"  ostrelle-cli --output:            median {statistics.median(p[1] for p in pairs) * 1000:.1f} ms")
            print(f"  write / cli, pair by pair:        median {statistics.median(p[0] / p[1] for p in pairs):.2f}x (target 1.2x)")
            print(f"  Faker name() to a file:           median {statistics.median(p[0] for p in faker_pairs):.2f} s "
                  f"({args.faker_runs} runs)")
            print(f"  Faker / ostrelle.write():         median {statistics.median(p[0] / p[1] for p in faker_pairs):.0f}x")


if __name__ == "__main__":
    main()

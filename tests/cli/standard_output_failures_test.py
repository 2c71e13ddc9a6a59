"""ostrelle-cli as a process, with a standard output that takes nothing: a
full device, a closed descriptor, a pipe whose reader has gone. Every run,
whether it writes names or a report (--help, --version, --check), must then
end with exit code 3 and say why on standard error.

Usage: standard_output_failures_test.py OSTRELLE_CLI LISTS_FOLDER
"""

import os
import subprocess
import sys


def run(cli, arguments, stdout, close_stdout=False):
    def close_it():
        os.close(1)

    process = subprocess.run([cli] + arguments, stdout=stdout, stderr=subprocess.PIPE,
                             preexec_fn=close_it if close_stdout else None, timeout=60)
    return process.returncode, process.stderr.decode("latin-1")


def main():
    cli, lists = sys.argv[1], sys.argv[2]
    runs = {
        "--help": ["--help"],
        "--version": ["--version"],
        "--check": ["--check", "--lists", lists],
        "names": ["--count", "5", "--lists", lists, "--seed", "1"],
    }
    failures = []
    for what, arguments in runs.items():
        code, errors = run(cli, arguments, subprocess.DEVNULL)
        if code != 0 or errors:
            failures.append(f"{what} to /dev/null: exit {code}, {errors!r}")

        outcomes = {}
        with open("/dev/full", "wb") as full:
            outcomes["a full device"] = run(cli, arguments, full)
        outcomes["a closed standard output"] = run(cli, arguments, None, close_stdout=True)
        reader, writer = os.pipe()
        os.close(reader)
        outcomes["a pipe with no reader"] = run(cli, arguments, writer)
        os.close(writer)

        for target, (code, errors) in outcomes.items():
            if code != 3 or not errors.startswith("ostrelle-cli: could not write"):
                failures.append(f"{what} to {target}: exit {code}, {errors!r}")
    for failure in failures:
        print("FAILED:", failure)
    if failures:
        sys.exit(1)
    print(f"{len(runs)} kinds of run, each refused by 3 kinds of standard output: exit 3 with a reason")


if __name__ == "__main__":
    main()

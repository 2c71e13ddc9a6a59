"""ostrelle-cli as a process, with a standard output that takes nothing: a
full device, a closed descriptor, a pipe whose reader has gone. Every run,
whether it writes names or a report (--help, --version, --check), must then
end with exit code 3 and say why on standard error.

--show-seed whose standard error takes nothing is refused the same way.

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


def seed_failures(cli, lists):
    """--show-seed whose standard error takes nothing: the seed is lost, so
    the run cannot be replayed; it writes no names and ends with exit 3."""
    failures = []
    arguments = [cli, "--show-seed", "--count", "5", "--lists", lists]
    with open("/dev/full", "wb") as full:
        outcomes = {"a full device": subprocess.run(arguments, stdout=subprocess.PIPE,
                                                    stderr=full, timeout=60)}
    outcomes["a closed standard error"] = subprocess.run(
        arguments, stdout=subprocess.PIPE, preexec_fn=lambda: os.close(2), timeout=60)
    for target, process in outcomes.items():
        if process.returncode != 3 or process.stdout:
            failures.append(f"--show-seed to {target}: exit {process.returncode}, "
                            f"{len(process.stdout)} bytes of names")
    shown = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    if shown.returncode != 0 or not shown.stderr.startswith(b"ostrelle-cli: --seed "):
        failures.append(f"--show-seed to a pipe: exit {shown.returncode}, {shown.stderr!r}")
    return failures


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
    failures += seed_failures(cli, lists)
    for failure in failures:
        print("FAILED:", failure)
    if failures:
        sys.exit(1)
    print(f"{len(runs)} kinds of run, each refused by 3 kinds of standard output: exit 3 with a reason")


if __name__ == "__main__":
    main()

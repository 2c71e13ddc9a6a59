"""ostrelle-cli as a process, with a standard output that takes nothing: a
full device or a closed descriptor. Every run, whether it writes names or a
report (--help, --version, --check), must then end with exit code 3 and say
why on standard error.

A pipe whose reader has gone is no failure but the reader's choice (`| head`):
the run ends at once by SIGPIPE, as GNU tools do, saying nothing and leaving
no file behind, whether the names go to standard output, to --output
/dev/stdout or to a FIFO; `set -o pipefail` sees 141, as for those tools.

--show-seed whose standard error takes nothing is refused the same way, a
pipe whose reader has gone too: the lost seed is a failure, not SIGPIPE.

Usage: standard_output_failures_test.py OSTRELLE_CLI LISTS_FOLDER
"""

import os
import shlex
import signal
import subprocess
import sys
import tempfile
import time


def run(cli, arguments, stdout, close_stdout=False):
    def close_it():
        os.close(1)

    process = subprocess.run([cli] + arguments, stdout=stdout, stderr=subprocess.PIPE,
                             preexec_fn=close_it if close_stdout else None, timeout=60)
    return process.returncode, process.stderr.decode("latin-1")


def block_sigpipe():
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGPIPE})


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
    # Not SIGPIPE: only a reader of the names that left ends the run that way.
    reader, writer = os.pipe()
    os.close(reader)
    outcomes["a pipe with no reader"] = subprocess.run(arguments, stdout=subprocess.PIPE,
                                                       stderr=writer, timeout=60)
    os.close(writer)
    for target, process in outcomes.items():
        if process.returncode != 3 or process.stdout:
            failures.append(f"--show-seed to {target}: exit {process.returncode}, "
                            f"{len(process.stdout)} bytes of names")
    shown = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    if shown.returncode != 0 or not shown.stderr.startswith(b"ostrelle-cli: --seed "):
        failures.append(f"--show-seed to a pipe: exit {shown.returncode}, {shown.stderr!r}")
    return failures


def reader_gone_failures(cli, lists):
    """Long runs into `| head -n 1` through a shell, as users type them: each
    ends at once by SIGPIPE with nothing on standard error, head gets its
    line, pipefail sees 141, and neither the folder the run starts in nor the
    one for temporary files is left holding anything."""
    failures = []
    runs = {
        "names": [],
        "--output /dev/stdout": ["--output", "/dev/stdout"],
        "--output -": ["--output", "-"],
        "--format csv": ["--format", "csv"],
        "--format json": ["--format", "json"],
        "--part": ["--part", "2/3", "--seed", "4"],
    }
    for what, extra in runs.items():
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as temporary:
            command = " ".join(shlex.quote(word) for word in
                               [cli, "--count", "1000000000", "--lists", lists] + extra)
            started = time.monotonic()
            shell = subprocess.run(
                ["bash", "-o", "pipefail", "-c", command + " | head -n 1"],
                cwd=folder, env=dict(os.environ, TMPDIR=temporary),
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
            took = time.monotonic() - started
            left = os.listdir(folder) + os.listdir(temporary)
        if (shell.returncode != 141 or shell.stderr or shell.stdout.count(b"\n") != 1
                or left or took > 20):
            failures.append(f"{what} | head -n 1: pipefail exit {shell.returncode}, "
                            f"{shell.stderr!r}, {shell.stdout!r}, left {left}, {took:.1f} s")

    # A FIFO given to --output whose reader leaves after one line.
    with tempfile.TemporaryDirectory() as folder:
        fifo = os.path.join(folder, "names")
        os.mkfifo(fifo)
        process = subprocess.Popen([cli, "--count", "1000000000", "--lists", lists,
                                    "--output", fifo], stderr=subprocess.PIPE)
        with open(fifo, "rb") as names:
            first = names.readline()
        errors = process.stderr.read()
        code = process.wait(timeout=120)
        left = sorted(set(os.listdir(folder)) - {"names"})
        if code != -signal.SIGPIPE or errors or not first.endswith(b"\n") or left:
            failures.append(f"--output FIFO whose reader leaves: exit {code}, {errors!r}, "
                            f"left {left}")
    return failures


def main():
    cli, lists = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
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
        for target, (code, errors) in outcomes.items():
            if code != 3 or not errors.startswith("ostrelle-cli: could not write"):
                failures.append(f"{what} to {target}: exit {code}, {errors!r}")

        # SIGPIPE as the shell leaves it, and as a parent may hand it down:
        # ignored, or blocked; the run ends by it all the same.
        for how, inherited in (("", {}), (" with SIGPIPE ignored", {"restore_signals": False}),
                               (" with SIGPIPE blocked", {"preexec_fn": block_sigpipe})):
            reader, writer = os.pipe()
            os.close(reader)
            process = subprocess.run([cli] + arguments, stdout=writer, stderr=subprocess.PIPE,
                                     timeout=60, **inherited)
            os.close(writer)
            if process.returncode != -signal.SIGPIPE or process.stderr:
                failures.append(f"{what} to a pipe with no reader{how}: exit "
                                f"{process.returncode}, {process.stderr!r}")
    failures += seed_failures(cli, lists)
    failures += reader_gone_failures(cli, lists)
    for failure in failures:
        print("FAILED:", failure)
    if failures:
        sys.exit(1)
    print(f"{len(runs)} kinds of run, each refused by 2 kinds of standard output with exit 3 and "
          "a reason, and ended quietly by SIGPIPE when their reader goes")


if __name__ == "__main__":
    main()

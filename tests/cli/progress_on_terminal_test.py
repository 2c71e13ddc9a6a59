"""ostrelle-cli's progress line, with standard error on a pseudo-terminal as a
person at a terminal has it. A run of more than a second shows its progress
wherever the names go (a pipe, a device, another terminal), except onto that
same terminal, and never with --quiet.

Each run's reader waits before it takes anything, so the run lasts more than
a second however fast the machine is: a run that shows nothing then shows
nothing by the rule, not because it was quick.

Usage: progress_on_terminal_test.py OSTRELLE_CLI LISTS_FOLDER
"""

import fcntl
import os
import pty
import shlex
import subprocess
import sys
import termios
import threading
import time

WAIT_BEFORE_READING = 2.0  # seconds; twice what a run waits to show progress
PROGRESS = b"names/s"      # in every progress line and in the closing one
# The names each run writes, as its progress line gives them.
COUNTS = {"a slow pipe": "3000000", "/dev/null": "100000000"}
DEFAULT_COUNT = "300000"


def count_of(names_to):
    return COUNTS.get(names_to, DEFAULT_COUNT)


def total_shown(names_to):
    return b" of " + f"{int(count_of(names_to)):,}".encode() + b" names ("


class Terminal:
    """A pseudo-terminal whose every byte is kept, read only after a wait."""

    def __init__(self):
        self.master, self.slave = pty.openpty()
        self.path = os.ttyname(self.slave)
        self.bytes = b""
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        time.sleep(WAIT_BEFORE_READING)
        while True:
            try:
                chunk = os.read(self.master, 1 << 16)
            except OSError:  # every slave descriptor closed
                return
            if not chunk:
                return
            self.bytes += chunk

    def close(self):
        os.close(self.slave)
        self._reader.join(timeout=60)
        os.close(self.master)


def run(cli, lists, arguments, names_to, errors_on):
    """Runs one case; returns what the terminal for standard error shows."""
    errors = Terminal() if errors_on == "terminal" else None
    other = Terminal() if names_to in ("another terminal", "the same terminal by path") else None
    command = [cli, "--seed", "1", "--lists", lists] + arguments
    stderr = errors.slave if errors else subprocess.PIPE
    if names_to == "a slow pipe":
        shell = " ".join(shlex.quote(word) for word in command + ["--count", count_of(names_to)])
        shell += f" | (sleep {WAIT_BEFORE_READING}; cat > /dev/null)"
        process = subprocess.run(["sh", "-c", shell], stderr=stderr, timeout=120)
    elif names_to == "/dev/null":
        # Nothing waits for a device, so the run is made long: one thread,
        # the slowest format, many names (some seconds). Too quick a run
        # would say nothing of the rule, so it fails the case.
        started = time.monotonic()
        with open(os.devnull, "wb") as null:
            process = subprocess.run(command + ["--count", count_of(names_to), "--format", "csv"],
                                     stdout=null, stderr=stderr, timeout=300,
                                     env=dict(os.environ, OSTRELLE_THREADS="1"))
        if time.monotonic() - started < 1.5:
            errors.close()
            return 0, b"too quick to show progress"
    elif names_to == "the same terminal":
        process = subprocess.run(command + ["--count", count_of(names_to)], stdout=errors.slave,
                                 stderr=stderr, timeout=120)
    elif names_to == "/dev/tty, the same terminal":
        # The terminal standard error is on is the run's controlling
        # terminal, which /dev/tty stands for.
        def take_terminal():
            os.setsid()
            fcntl.ioctl(2, termios.TIOCSCTTY, 0)
        process = subprocess.run(command + ["--count", count_of(names_to), "--output", "/dev/tty"],
                                 stdout=subprocess.DEVNULL, stderr=stderr, timeout=120,
                                 preexec_fn=take_terminal)
    elif names_to == "the same terminal by path":
        # --output names the terminal standard error is on; `other` only
        # stands for a terminal that takes nothing.
        process = subprocess.run(command + ["--count", count_of(names_to), "--output", errors.path],
                                 stdout=other.slave, stderr=stderr, timeout=120)
    else:
        assert names_to == "another terminal"
        process = subprocess.run(command + ["--count", count_of(names_to)], stdout=other.slave,
                                 stderr=stderr, timeout=120)
    if other:
        other.close()
    if errors:
        errors.close()
        shown = errors.bytes
    else:
        shown = process.stderr
    return process.returncode, shown


def main():
    cli, lists = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    # (where the names go, standard error, options, whether progress shows)
    cases = [
        ("a slow pipe", "terminal", [], True),
        ("a slow pipe", "terminal", ["--quiet"], False),
        ("a slow pipe", "pipe", [], False),
        ("/dev/null", "terminal", [], True),
        ("another terminal", "terminal", [], True),
        ("the same terminal", "terminal", [], False),
        ("the same terminal by path", "terminal", [], False),
        ("/dev/tty, the same terminal", "terminal", [], False),
    ]
    failures = []
    for names_to, errors_on, arguments, expected in cases:
        what = f"names to {names_to}, standard error on a {errors_on} {arguments}"
        code, shown = run(cli, lists, arguments, names_to, errors_on)
        if code != 0:
            failures.append(f"{what}: exit {code}, {shown[-300:]!r}")
        elif (PROGRESS in shown) != expected:
            failures.append(f"{what}: progress {'not ' if expected else ''}shown: "
                            f"{shown[-300:]!r}")
        elif expected and b" names in " not in shown:
            failures.append(f"{what}: the closing line is missing: {shown[-300:]!r}")
        elif expected and total_shown(names_to) not in shown:
            failures.append(f"{what}: no progress {total_shown(names_to)!r}: {shown[-300:]!r}")
    for failure in failures:
        print("FAILED:", failure)
    if failures:
        sys.exit(1)
    print(f"{len(cases)} cases: progress shown on the terminal unless the names go there or "
          "--quiet is given")


if __name__ == "__main__":
    main()

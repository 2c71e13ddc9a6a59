"""The Windows ostrelle-cli.exe under Wine, its standard output a pipe whose
reader leaves after one line (`| head -n 1`): the run ends quietly with exit
code 141, as a POSIX tool ended by SIGPIPE is reported, nothing said; and a
full device (`> /dev/full`) is still exit code 3 with its reason.

Usage: windows_reader_gone_test.py WINE_RUNNER OSTRELLE_CLI_EXE LISTS_FOLDER
"""

import shlex
import subprocess
import sys


def main():
    runner, cli, lists = sys.argv[1:4]
    run = " ".join(shlex.quote(word) for word in
                   [runner, cli, "--count", "100000000", "--lists", lists])
    failures = []
    for what, extra in (("names", []), ("--format csv", ["--format", "csv"]),
                        ("--output -", ["--output", "-"])):
        command = run + " " + " ".join(shlex.quote(word) for word in extra)
        shell = subprocess.run(["bash", "-o", "pipefail", "-c", command + " | head -n 1"],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
        if shell.returncode != 141 or shell.stderr or shell.stdout.count(b"\n") != 1:
            failures.append(f"{what} | head -n 1: exit {shell.returncode}, {shell.stderr!r}, "
                            f"{shell.stdout!r}")
    with open("/dev/full", "wb") as full:
        process = subprocess.run(shlex.split(run), stdout=full, stderr=subprocess.PIPE,
                                 timeout=600)
    if process.returncode != 3 or b"could not write" not in process.stderr:
        failures.append(f"> /dev/full: exit {process.returncode}, {process.stderr!r}")
    for failure in failures:
        print("FAILED:", failure)
    if failures:
        sys.exit(1)
    print("a reader that leaves ends the run with exit code 141 and no word; a full device is "
          "exit code 3")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Release check, not part of the test command: the Windows ostrelle-cli.exe
replaces an existing file with an output of more than 4 GiB. Windows writes
every existing output in place, and a copy that took only the low 32 bits
of the size, or seeked with a signed 32-bit offset, once left 125,108,224
bytes ending mid-line (or, between 2 and 4 GiB, exited with "Negative
seek."). The run goes over an 8-byte file under Wine; the file must then
hold exactly the bytes the Linux build writes for the same seed and lists.

Usage: bench/windows_large_replacement.py [--exe EXE] [--runner RUNNER]
           [--native CLI] [--count N] [--folder DIR]
Needs about twice the output's size free in DIR (the temporary file and
the file it is copied into), 9 GB at the default count.
"""
import argparse
import hashlib
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
LISTS = os.path.join(ROOT, "tests", "data", "small")
OLD_BYTES = b"OLD\r\nOLD"


def windows_path(path):
    # Wine's drive Z: is the host's root folder.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def digest_of_stream(stream):
    digest = hashlib.sha256()
    size = 0
    for block in iter(lambda: stream.read(1 << 20), b""):
        digest.update(block)
        size += len(block)
    return digest.hexdigest(), size


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", default=os.path.join(ROOT, "build", "win64", "cli", "ostrelle-cli.exe"))
    parser.add_argument("--runner", default=os.path.join(ROOT, "cmake", "run-under-wine.sh"))
    parser.add_argument("--native", default=os.path.join(ROOT, "build", "native", "cli", "ostrelle-cli"))
    parser.add_argument("--count", type=int, default=310_000_000)
    parser.add_argument("--folder", default=os.path.join(ROOT, "build"))
    args = parser.parse_args()
    arguments = ["--count", str(args.count), "--seed", "1", "--quiet"]

    native = subprocess.Popen([args.native, *arguments, "--lists", LISTS], stdout=subprocess.PIPE)
    expected_digest, expected_size = digest_of_stream(native.stdout)
    if native.wait() != 0 or expected_size <= 1 << 32:
        sys.exit(f"the Linux build's run gave {expected_size} bytes, exit {native.returncode}: "
                 "choose a count whose output passes 4 GiB")

    with tempfile.TemporaryDirectory(dir=args.folder) as folder:
        output = os.path.join(folder, "old.txt")
        with open(output, "wb") as old:
            old.write(OLD_BYTES)
        start = time.monotonic()
        run = subprocess.run([args.runner, args.exe, *arguments, "--lists", windows_path(LISTS),
                              "--output", windows_path(output)], capture_output=True)
        seconds = time.monotonic() - start
        with open(output, "rb") as written:
            digest, size = digest_of_stream(written)
        left = sorted(os.listdir(folder))
    print(f"{args.exe}: --count {args.count} over an 8-byte file: exit {run.returncode}, "
          f"{size:,} bytes in {seconds:.0f} s (the Linux build writes {expected_size:,})")
    failures = []
    if run.returncode != 0:
        failures.append(f"exit code {run.returncode}: {run.stderr.decode(errors='replace')}")
    if (digest, size) != (expected_digest, expected_size):
        failures.append("the file is not the Linux build's bytes")
    if left != ["old.txt"]:
        failures.append(f"the folder holds {left}")
    for failure in failures:
        print("FAILED: " + failure)
    print("passed" if not failures else "failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

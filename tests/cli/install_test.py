"""The install a Linux user makes: `cmake --install BUILD_DIR --prefix P`
into a scratch prefix, then the installed program and manual page used from
there.

  set      P/bin/ostrelle-cli --set nz, run from a folder that is neither
           the prefix nor the build, finds the installed sets (every one with
           all three lists) and writes the names asked for.
  manual   man -l P/share/man/man1/ostrelle-cli.1 renders, and names every
           option the installed program's --help names, each with an entry
           of its own, every exit code and the installed sets' folder.
           Skipped (exit 77) where man is not installed.

Usage: install_test.py CMAKE BUILD_DIR set|manual
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
LIST_FILES = ("LASTNAMES.TXT", "FIRSTNAMES.TXT", "FEMALEFIRSTNAMES.TXT")


def install(cmake, build_dir, prefix):
    process = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    if process.returncode != 0:
        sys.exit(f"cmake --install failed with exit {process.returncode}:\n"
                 + process.stdout.decode(errors="replace"))


def check_set(prefix, elsewhere):
    failures = []
    sets_folder = os.path.join(prefix, "share", "ostrelle", "lists")
    sets = sorted(os.listdir(sets_folder)) if os.path.isdir(sets_folder) else []
    if "nz" not in sets:
        failures.append(f"no set nz in {sets_folder}; there are {sets}")
    for name in sets:
        missing = [f for f in LIST_FILES if not os.path.isfile(os.path.join(sets_folder, name, f))]
        if missing:
            failures.append(f"set {name} lacks {', '.join(missing)}")
    run = subprocess.run([os.path.join(prefix, "bin", "ostrelle-cli"),
                          "--set", "nz", "--count", "3", "--seed", "1"],
                         cwd=elsewhere, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    lines = run.stdout.split(b"\n")
    if run.returncode != 0 or run.stderr:
        failures.append(f"--set nz: exit {run.returncode}, {run.stderr.decode(errors='replace')!r}")
    if len(lines) != 4 or lines[-1] != b"" or not all(re.fullmatch(rb"\S+ \S.*", l) for l in lines[:3]):
        failures.append(f"--set nz --count 3: expected three name lines, got {run.stdout!r}")
    return failures


def check_manual(prefix, elsewhere):
    if shutil.which("man") is None:
        print("SKIPPED: man is not installed (Debian package man-db), so the page cannot be "
              "rendered; scripts/install_dependencies.sh test installs it")
        sys.exit(SKIPPED)
    page = os.path.join(prefix, "share", "man", "man1", "ostrelle-cli.1")
    # Plain ASCII, so that options render with the '-' a user types.
    environment = dict(os.environ, LC_ALL="C", MANWIDTH="80", MANPAGER="cat")
    rendered = subprocess.run(["man", "-l", "-P", "cat", page], cwd=elsewhere, env=environment,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    text = rendered.stdout.decode("ascii", errors="replace")
    # Rendering may fill with extra spaces; compare words, not columns.
    words = " ".join(text.split())
    failures = []
    if rendered.returncode != 0 or rendered.stderr:
        failures.append(f"man -l {page}: exit {rendered.returncode}, "
                        f"{rendered.stderr.decode(errors='replace')!r}")
    if "OSTRELLE-CLI(1)" not in words:
        failures.append("no page header OSTRELLE-CLI(1)")
    usage = subprocess.run([os.path.join(prefix, "bin", "ostrelle-cli"), "--help"],
                           stdout=subprocess.PIPE, timeout=60).stdout.decode()
    # Every option --help names, in its usage lines or its list ("--" too).
    options = set(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", usage))
    options.update(re.findall(r"^  (--?\S*)", usage, re.MULTILINE))
    for needed in ("--sex", "--set"):
        if needed not in options:
            failures.append(f"--help no longer lists {needed}; this test reads the options from it")
    # Each has an entry of its own in OPTIONS, not just a mention elsewhere.
    described = text.partition("\nOPTIONS\n")[2].partition("\nEXIT STATUS\n")[0]
    for option in sorted(options):
        entry = r"^ {7}(?:-[a-z], )?" + re.escape(option) + r"(?![\w-])"
        if not re.search(entry, described, re.MULTILINE):
            failures.append(f"OPTIONS has no entry for {option}")
    for section in ("SYNOPSIS", "OPTIONS", "EXIT STATUS", "FILES"):
        if section not in words:
            failures.append(f"no section {section}")
    exit_status = words.partition("EXIT STATUS")[2].partition("FILES")[0]
    for code in re.findall(r"(\d) ", usage.partition("Exit codes:")[2]):
        if not re.search(r"(^| )" + code + r" ", exit_status):
            failures.append(f"exit code {code} is missing from EXIT STATUS")
    if "../share/ostrelle/lists/<set>/" not in words:
        failures.append("FILES does not name the installed sets' folder")
    if failures:
        failures.append("the page as rendered:\n" + text)
    return failures


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("set", "manual"):
        sys.exit(__doc__)
    cmake, build_dir, part = sys.argv[1:]
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, "prefix")
        elsewhere = os.path.join(scratch, "elsewhere")
        os.mkdir(elsewhere)
        if part == "manual" and shutil.which("man") is None:
            check_manual(prefix, elsewhere)  # says why it skips, and exits
        install(cmake, build_dir, prefix)
        failures = (check_set if part == "set" else check_manual)(prefix, elsewhere)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

"""The install a Linux user makes: `cmake --install BUILD_DIR --prefix P`
into a scratch prefix, then the installed program and manual page used from
there.

  set      P/bin/ostrelle-cli --set nz, run from a folder that is neither
           the prefix nor the build, finds the installed sets (every one with
           all three lists) and writes the names asked for; the licence and
           the name data's notice are in P/share/doc/ostrelle/ as the
           project has them.
  default  P/bin/ostrelle-cli with no options, from an empty folder, writes ten
           names of the installed us set; from a folder holding lists, those
           lists; --check the same; without the us set it names the sets
           there are and what to give; the guards keep standard error and
           output off the installed lists it reads.
  manual   man -l P/share/man/man1/ostrelle-cli.1 renders, and names every
           option the installed program's --help names, each with an entry
           of its own, every exit code, every section of a manual page with
           its examples and the installed sets' folder.
           Skipped (exit 77) where man is not installed.

Usage: install_test.py CMAKE BUILD_DIR set|default|manual
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
LIST_FILES = ("LASTNAMES.TXT", "FIRSTNAMES.TXT", "FEMALEFIRSTNAMES.TXT")
PROJECT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DOCUMENTS = ("LICENSE", "DATA-NOTICE")
SECTIONS = ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "THE LIST FORMAT", "EXAMPLES",
            "ENVIRONMENT", "EXIT STATUS", "FILES", "SEE ALSO")
# The examples a user comes for: a job runner and loading a database.
EXAMPLES = ("parallel ostrelle-cli", "--part {}/100", 'sqlite3 names.db ".import --csv',
            "\\copy people FROM 'names.csv'")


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
    for document in DOCUMENTS:
        installed = os.path.join(prefix, "share", "doc", "ostrelle", document)
        with open(os.path.join(PROJECT, document), "rb") as f:
            expected = f.read()
        if not os.path.isfile(installed):
            failures.append(f"{installed} is not installed")
            continue
        with open(installed, "rb") as f:
            if f.read() != expected:
                failures.append(f"{installed} is not the project's {document}")
    return failures


def name_lines(output):
    return output.decode("utf-8").splitlines()


def check_default(prefix, elsewhere):
    failures = []
    program = os.path.join(prefix, "bin", "ostrelle-cli")
    us = os.path.join(prefix, "share", "ostrelle", "lists", "us")

    def run(arguments, cwd=elsewhere, **streams):
        streams.setdefault("stdout", subprocess.PIPE)
        streams.setdefault("stderr", subprocess.PIPE)
        return subprocess.run([program] + arguments, cwd=cwd, timeout=60, **streams)

    # The same names as --set us gives for the seed: the installed set was read.
    plain = run(["--seed", "1"])
    from_set = run(["--set", "us", "--seed", "1"])
    if plain.returncode != 0 or plain.stderr or len(name_lines(plain.stdout)) != 10:
        failures.append(f"no options: exit {plain.returncode}, {plain.stderr!r}, {plain.stdout!r}")
    if plain.stdout != from_set.stdout:
        failures.append(f"no options gave {plain.stdout!r}, --set us {from_set.stdout!r}")
    check = run(["--check"])
    if check.returncode != 0 or "/share/ostrelle/lists/us'" not in check.stdout.decode(errors="replace"):
        failures.append(f"--check: exit {check.returncode}, {check.stdout!r}, {check.stderr!r}")

    # Lists in the current folder are read instead.
    own = os.path.join(elsewhere, "own")
    os.mkdir(own)
    for name, line in (("LASTNAMES.TXT", "ZYXWV          1.0\r\n"),
                       ("FIRSTNAMES.TXT", "QUOLL          1.0\r\n")):
        with open(os.path.join(own, name), "w", newline="") as f:
            f.write(line)
    mine = run(["--count", "2", "--seed", "1"], cwd=own)
    if mine.returncode != 0 or name_lines(mine.stdout) != ["QUOLL ZYXWV"] * 2:
        failures.append(f"lists in the current folder: exit {mine.returncode}, {mine.stdout!r}")
    # --sex female needs FEMALEFIRSTNAMES.TXT, which the folder lacks: the us set's.
    female = run(["--count", "2", "--seed", "1", "--sex", "female"], cwd=own)
    female_us = run(["--count", "2", "--seed", "1", "--sex", "female", "--set", "us"])
    if female.returncode != 0 or female.stdout != female_us.stdout:
        failures.append(f"--sex female beside a male pair: {female.stdout!r}, not {female_us.stdout!r}")

    # Standard error or output on the installed list it reads: refused, the list kept.
    last_names = os.path.join(us, "LASTNAMES.TXT")
    with open(last_names, "rb") as f:
        kept = f.read()
    with open(last_names, "ab") as onto_list:
        on_error = run(["--count", "x"], stderr=onto_list)
    with open(last_names, "ab") as onto_list:
        on_output = run(["--seed", "1"], stdout=onto_list)
    with open(last_names, "rb") as f:
        if f.read() != kept:
            failures.append("a run wrote onto the installed LASTNAMES.TXT it reads")
    if on_error.returncode != 3 or on_output.returncode != 3:
        failures.append(f"standard error / output on the list: exit {on_error.returncode}, "
                        f"{on_output.returncode}, not 3 and 3")
    # With --set or --lists, the default set is no list of the run's.
    for chosen in (["--set", "nz"], ["--lists", own]):
        with open(last_names, "ab") as onto_list:
            other_lists = run(chosen + ["--count", "1", "--seed", "1"], stderr=onto_list)
        if other_lists.returncode != 0:
            failures.append(f"{' '.join(chosen)} with standard error on the us set's list: exit "
                            f"{other_lists.returncode}, not 0")

    # Without the us set: what there is and what to give.
    shutil.rmtree(us)
    missing = run([])
    message = missing.stderr.decode(errors="replace")
    sets = ", ".join(sorted(os.listdir(os.path.dirname(us))))
    expected = (f"ostrelle-cli: found no name lists: the current folder '.' holds no LASTNAMES.TXT "
                f"or FIRSTNAMES.TXT, and no name set 'us' in ")
    if (missing.returncode != 1 or not message.startswith(expected) or missing.stdout
            or f"the sets there are {sets}; give --lists DIR" not in message):
        failures.append(f"without the us set: exit {missing.returncode}, {message!r}")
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
        entry = r"^ {7}(?:-[a-zA-Z], )?" + re.escape(option) + r"(?![\w-])"
        if not re.search(entry, described, re.MULTILINE):
            failures.append(f"OPTIONS has no entry for {option}")
    headings = [line for line in text.splitlines() if line and not line[0].isspace()]
    for section in SECTIONS:
        if section not in headings:
            failures.append(f"no section {section}")
    if [h for h in headings if h in SECTIONS] != list(SECTIONS):
        failures.append(f"the sections are not in the order {SECTIONS}: {headings}")
    for example in EXAMPLES:
        if example not in words:
            failures.append(f"EXAMPLES does not show {example!r}")
    exit_status = words.partition("EXIT STATUS")[2].partition("FILES")[0]
    for code in re.findall(r"(\d+) ", usage.partition("Exit codes:")[2]):
        if not re.search(r"(^| )" + code + r" ", exit_status):
            failures.append(f"exit code {code} is missing from EXIT STATUS")
    if "../share/ostrelle/lists/<set>/" not in words:
        failures.append("FILES does not name the installed sets' folder")
    if failures:
        failures.append("the page as rendered:\n" + text)
    return failures


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("set", "default", "manual"):
        sys.exit(__doc__)
    cmake, build_dir, part = sys.argv[1:]
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, "prefix")
        elsewhere = os.path.join(scratch, "elsewhere")
        os.mkdir(elsewhere)
        if part == "manual" and shutil.which("man") is None:
            check_manual(prefix, elsewhere)  # says why it skips, and exits
        install(cmake, build_dir, prefix)
        check = {"set": check_set, "default": check_default, "manual": check_manual}[part]
        failures = check(prefix, elsewhere)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

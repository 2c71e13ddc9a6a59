#!/usr/bin/env python3
"""Checks what the Windows release ZIP holds: both 32-bit programs, the
default (US) name lists (surnames, male and female first names) beside them,
every name set in lists/<set>/, and the texts for Windows users (the README,
the licence, the name data's notice and the manual, in plain text with CR LF
line ends), in one top-level folder, and nothing else. The ZIP and its
folder are named for the version at the top of CHANGELOG.md.

Usage: check_release_zip.py ZIP
"""
import os
import re
import sys
import zipfile

from pe_file import I386_MACHINE, PeError, PeFile

# The sets and their files as the tool that makes them defines them.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from make_default_lists import DEFAULT_SET, LISTS as LIST_TABLES, SETS  # noqa: E402

LIST_FILES = tuple(file for _, file, _ in LIST_TABLES)
NAME_SETS = tuple(name for name, _ in SETS)
LISTS = list(LIST_FILES) + [f"lists/{name}/{file}" for name in NAME_SETS for file in LIST_FILES]
PROJECT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# Each text for Windows users and the file of the project it is made from.
TEXTS = {"README.txt": "packaging/README.txt", "LICENSE.txt": "LICENSE",
         "DATA-NOTICE.txt": "DATA-NOTICE"}
MANUAL = "ostrelle-cli-manual.txt"
MANUAL_SECTIONS = ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "THE LIST FORMAT", "EXAMPLES",
                   "ENVIRONMENT", "EXIT STATUS", "FILES", "SEE ALSO")
# What the manual must show a Windows user as well: a job runner, loading a
# database, the environment, the quiet end of a pipe.
MANUAL_MENTIONS = ("parallel ostrelle-cli", "--part {}/100", "sqlite3 names.db",
                   "\\copy people", "OSTRELLE_THREADS", "141")
EXPECTED = {"Ostrelle.exe", "ostrelle-cli.exe", MANUAL, *TEXTS, *LISTS}


def changelog_version():
    """The version of the newest release, from its heading "## 0.2.0 - 2027-01-03"."""
    with open(os.path.join(PROJECT, "CHANGELOG.md"), encoding="utf-8") as f:
        match = re.search(r"^## (\d+\.\d+\.\d+) - \d{4}-\d{2}-\d{2}$", f.read(), re.MULTILINE)
    return match[1] if match else None


def text_problems(name, contents):
    """A text for Windows users ends every line in CR LF, and nothing else."""
    if contents.count(b"\n") == 0 or contents.count(b"\r\n") != contents.count(b"\n") or \
            contents.count(b"\r") != contents.count(b"\n") or not contents.endswith(b"\r\n"):
        return [f"{name} does not end every line, and only lines, in CR LF"]
    return []


def texts_problems(names, archive):
    problems = []
    for text, source in TEXTS.items():
        if text not in names:
            continue
        contents = archive.read(names[text])
        problems += text_problems(text, contents)
        with open(os.path.join(PROJECT, source), "rb") as f:
            if contents != f.read().replace(b"\n", b"\r\n"):
                problems.append(f"{text} is not {source} with CR LF line ends")
    if "README.txt" in names and "LASTNAMES.TXT" in names:
        first_line = archive.read(names["LASTNAMES.TXT"]).split(b"\r\n")[0]
        if b"    " + first_line + b"\r\n" not in archive.read(names["README.txt"]):
            problems.append(f"README.txt does not show LASTNAMES.TXT's first line {first_line!r}")
    if MANUAL in names:
        contents = archive.read(names[MANUAL])
        problems += text_problems(MANUAL, contents)
        lines = contents.decode("utf-8", errors="replace").split("\r\n")
        missing = [s for s in MANUAL_SECTIONS if s not in lines]
        if missing:
            problems.append(f"{MANUAL} lacks the sections {missing}")
        version = changelog_version()
        if not lines[0].startswith("OSTRELLE-CLI(1)") or \
                not lines[0].endswith(f"ostrelle-cli {version}"):
            problems.append(f"{MANUAL} begins {lines[0]!r}, not the page and version {version}")
        text = "\n".join(lines)
        problems += [f"{MANUAL} does not show {m!r}" for m in MANUAL_MENTIONS if m not in text]
    return problems


def name_problems(path, folders):
    version = changelog_version()
    expected = f"Ostrelle-{version}-win32"
    problems = []
    if os.path.basename(path) != expected + ".zip":
        problems.append(f"the ZIP is {os.path.basename(path)}, not {expected}.zip for the "
                        "version CHANGELOG.md begins with")
    if folders != {expected}:
        problems.append(f"its folder is {sorted(folders)}, not {expected}")
    return problems


def machine_of(data, name):
    try:
        return PeFile(data, name).machine
    except PeError:
        return None


def list_problems(name, contents):
    """What is wrong with a name list: its lines must be 20 columns and end in
    CR LF, and names beyond ASCII must be in Windows-1252, a byte each."""
    problems = []
    lines = contents.split(b"\r\n")
    # The shortest list of any set has 70 names; far fewer is a list cut short.
    if lines[-1] != b"" or len(lines) < 50 or any(len(line) != 20 for line in lines[:-1]):
        problems.append(f"{name} is not a list of 20-column CR LF lines")
    if any(byte > 0x7F for byte in contents):
        try:
            contents.decode("utf-8")
            problems.append(f"{name} is written in UTF-8, not Windows-1252")
        except UnicodeDecodeError:
            pass
    return problems


def check(path):
    problems = []
    with zipfile.ZipFile(path) as archive:
        files = [info for info in archive.infolist() if not info.is_dir()]
        folders = {info.filename.split("/", 1)[0] for info in files}
        if len(folders) != 1:
            problems.append(f"expected one top-level folder, found {sorted(folders)}")
        problems += name_problems(path, folders)
        names = {info.filename.split("/", 1)[-1]: info for info in files}
        if set(names) != EXPECTED:
            problems.append(f"expected {sorted(EXPECTED)}, found {sorted(names)}")
        for program in ("Ostrelle.exe", "ostrelle-cli.exe"):
            if program in names and machine_of(archive.read(names[program]), program) != I386_MACHINE:
                problems.append(f"{program} is not a 32-bit x86 program")
        for name_list in LISTS:
            if name_list in names:
                problems += list_problems(name_list, archive.read(names[name_list]))
        for file in LIST_FILES:
            default = f"lists/{DEFAULT_SET}/{file}"
            if {file, default} <= set(names) and \
                    archive.read(names[file]) != archive.read(names[default]):
                problems.append(f"{file} beside the program is not {default}")
        problems += texts_problems(names, archive)
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    try:
        problems = check(sys.argv[1])
    except (OSError, zipfile.BadZipFile) as error:
        sys.exit(f"{sys.argv[1]}: cannot be read ({error}); the win32 workflow makes it: "
                 "cmake --workflow --preset win32")
    for problem in problems:
        print(f"{sys.argv[1]}: {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"{sys.argv[1]}: contents as expected")


if __name__ == "__main__":
    main()

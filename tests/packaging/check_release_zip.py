#!/usr/bin/env python3
"""Checks what the Windows release ZIP holds: both 32-bit programs, the
default (US) name lists (surnames, male and female first names) beside them, every name set in lists/<set>/, and the
README, in one top-level folder, and nothing else.

Usage: check_release_zip.py ZIP
"""
import os
import sys
import zipfile

from pe_file import I386_MACHINE, PeError, PeFile

# The sets and their files as the tool that makes them defines them.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from make_default_lists import DEFAULT_SET, LISTS as LIST_TABLES, SETS  # noqa: E402

LIST_FILES = tuple(file for _, file, _ in LIST_TABLES)
NAME_SETS = tuple(name for name, _ in SETS)
LISTS = list(LIST_FILES) + [f"lists/{name}/{file}" for name in NAME_SETS for file in LIST_FILES]
EXPECTED = {"Ostrelle.exe", "ostrelle-cli.exe", "README.txt", *LISTS}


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

#!/usr/bin/env python3
"""Checks that Windows programs load on the oldest Windows they are for.

A Windows loader refuses a program before its first instruction when a DLL
it imports does not export a function it names, or when its PE header asks
for a newer system. This reads each program's import table and header and
compares them with the allowlist (windows_imports.txt beside this file):

  check_windows_imports.py --allowlist windows_imports.txt \
      Ostrelle.exe=98,NT4.0 ostrelle-cli.exe=NT4.0

Each program is followed by the Windows versions it must load on. The check
fails, naming the import, on an import the allowlist lacks or one that a
required Windows does not export, on an OS or subsystem version above 4.0,
and on an allowlist entry that no program checked imports, so that the list
stays what the programs use.
"""

import argparse
import os
import sys

from pe_file import PeError, PeFile

# The versions the allowlist's columns take, oldest first.
WINDOWS_9X = ["95", "98", "ME"]
WINDOWS_NT = ["3.51", "4.0", "2000", "XP", "Vista"]
# The PE header's OS and subsystem version: Windows 95 and NT 4.0 load
# nothing that asks for more than 4.0.
MAX_HEADER_VERSION = (4, 0)


def read_allowlist(path):
    """Returns {(dll lower case, function): (oldest 9x or None, oldest NT or None)}."""
    allowed = {}
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            if len(fields) != 4:
                raise ValueError(f"{path}:{number}: want 'DLL function 9x NT', got {line.strip()!r}")
            dll, function, oldest_9x, oldest_nt = fields
            for value, known in ((oldest_9x, WINDOWS_9X), (oldest_nt, WINDOWS_NT)):
                if value != "-" and value not in known:
                    raise ValueError(f"{path}:{number}: {value!r} is none of {known} or '-'")
            key = (dll.lower(), function)
            if key in allowed:
                raise ValueError(f"{path}:{number}: {dll} {function} is listed twice")
            allowed[key] = (None if oldest_9x == "-" else oldest_9x,
                            None if oldest_nt == "-" else oldest_nt)
    return allowed


def parse_required(text):
    """'98,NT4.0' -> [('9x', '98'), ('NT', '4.0')]."""
    required = []
    for name in text.split(","):
        if name.startswith("NT") and name[2:] in WINDOWS_NT:
            required.append(("NT", name[2:]))
        elif name in WINDOWS_9X:
            required.append(("9x", name))
        else:
            raise ValueError(f"unknown Windows {name!r}: use one of {WINDOWS_9X} or NT{WINDOWS_NT}")
    return required


def exports_on(entry, family, version):
    oldest_9x, oldest_nt = entry
    oldest, order = (oldest_9x, WINDOWS_9X) if family == "9x" else (oldest_nt, WINDOWS_NT)
    return oldest is not None and order.index(oldest) <= order.index(version)


def windows_name(family, version):
    return f"Windows {version}" if family == "9x" else f"Windows NT {version}"


def check(allowlist_path, programs):
    """Returns the list of problems; empty when every program passes."""
    allowed = read_allowlist(allowlist_path)
    problems = []
    used = set()
    for program, required in programs:
        name = os.path.basename(program)
        pe = PeFile.read(program)
        for what, version in pe.versions.items():
            if tuple(version) > MAX_HEADER_VERSION:
                problems.append(f"{name}: the PE header's {what} version is "
                                f"{version[0]}.{version[1]}, above 4.0")
        for dll, function in pe.imports():
            key = (dll.lower(), function)
            used.add(key)
            entry = allowed.get(key)
            if entry is None:
                problems.append(f"{name} imports {dll} {function}, which is not on the allowlist")
                continue
            for family, version in required:
                if not exports_on(entry, family, version):
                    problems.append(f"{name} imports {dll} {function}, which "
                                    f"{windows_name(family, version)} does not export")
    for dll, function in sorted(set(allowed) - used):
        problems.append(f"the allowlist names {dll} {function}, which no program imports")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--allowlist", required=True)
    parser.add_argument("programs", nargs="+", metavar="PROGRAM=WINDOWS,...")
    args = parser.parse_args()
    programs = []
    for argument in args.programs:
        path, _, required = argument.rpartition("=")
        if not path:
            parser.error(f"{argument}: want PROGRAM=WINDOWS,...")
        programs.append((path, parse_required(required)))
    try:
        problems = check(args.allowlist, programs)
    except (OSError, PeError, ValueError) as error:
        print(f"check_windows_imports: {error}", file=sys.stderr)
        return 1
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"{len(problems)} problems (allowlist: {args.allowlist})", file=sys.stderr)
        return 1
    names = ", ".join(os.path.basename(path) for path, _ in programs)
    print(f"Imports and header versions of {names} are on the allowlist")
    return 0


if __name__ == "__main__":
    sys.exit(main())

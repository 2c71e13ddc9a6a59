#!/usr/bin/env python3
"""Checks the application manifest embedded in a Windows executable, read
straight out of the PE file, so that a build can be checked without running
it: resource RT_MANIFEST (24), identifier 1, language 1033; UTF-8 XML that is
standalone, names the executable and the processor architecture, and depends
on version 6.0.0.0 of the common controls for that architecture, and asks for
nothing more (no execution level, DPI awareness or supported systems).

Usage: check_manifest.py EXE --architecture x86|amd64
"""

import argparse
import re
import sys

from pe_file import PeError, PeFile

RT_MANIFEST, MANIFEST_ID, LANGUAGE_EN_US = 24, 1, 1033


def manifest_problems(text, executable_name, architecture):
    problems = []
    if 'standalone="yes"' not in text:
        problems.append("not standalone")
    identities = re.findall(r"<assemblyIdentity\s[^>]*>", text)
    if len(identities) != 2:
        return problems + [f"expected two assembly identities, found {len(identities)}"]
    own, dependency = identities
    for part in (f'name="{executable_name}"', f'processorArchitecture="{architecture}"',
                 'version="0.0.0.0"', 'type="win32"'):
        if part not in own:
            problems.append(f"the program's identity lacks {part}")
    for absent in ("requestedExecutionLevel", "dpiAware", "supportedOS"):
        if absent in text:
            problems.append(f"declares {absent}")
    if not re.search(r"<dependentAssembly>\s*<assemblyIdentity\s", text):
        problems.append("no dependent assembly")
    for part in ('name="Microsoft.Windows.Common-Controls"', 'version="6.0.0.0"',
                 f'processorArchitecture="{architecture}"',
                 'publicKeyToken="6595b64144ccf1df"', 'language="*"', 'type="win32"'):
        if part not in dependency:
            problems.append(f"the common controls dependency lacks {part}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--architecture", required=True, choices=("x86", "amd64"))
    args = parser.parse_args()
    try:
        pe = PeFile.read(args.executable)
        text = pe.resource(RT_MANIFEST, MANIFEST_ID, LANGUAGE_EN_US).decode("utf-8")
    except (OSError, PeError) as error:
        print(f"{args.executable}: no manifest resource 24/1/1033: {error}")
        return 1
    name = args.executable.replace("\\", "/").rsplit("/", 1)[-1]
    problems = manifest_problems(text, name, args.architecture)
    for problem in problems:
        print(f"{args.executable}: {problem}")
    if not problems:
        print(f"{args.executable}: manifest for {args.architecture} and the common controls 6.0")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

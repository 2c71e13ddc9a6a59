#!/usr/bin/env python3
"""Checks the application manifest embedded in a Windows executable, read
straight out of the PE file, so that a build can be checked without running
it: resource RT_MANIFEST (24), identifier 1, language 1033; UTF-8 XML that is
standalone, names the executable and the processor architecture, and depends
on version 6.0.0.0 of the common controls for that architecture.

Usage: check_manifest.py EXE --architecture x86|amd64
"""

import argparse
import re
import struct
import sys

RT_MANIFEST, MANIFEST_ID, LANGUAGE_EN_US = 24, 1, 1033
RESOURCE_DIRECTORY_INDEX = 2


class PeFile:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + {0x10B: 96, 0x20B: 112}[magic]
        self.resource_rva = struct.unpack_from("<I", data, directories + 8 * RESOURCE_DIRECTORY_INDEX)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from(
                "<IIII", data, table + 40 * i + 8)
            self.sections.append((virtual_address, max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for address, size, raw in self.sections:
            if address <= rva < address + size:
                return raw + rva - address
        raise ValueError(f"address {rva:#x} in no section")

    def entry(self, directory, wanted_id):
        """The offset field of the entry with `wanted_id` in a resource directory."""
        named, ids = struct.unpack_from("<HH", self.data, directory + 12)
        for i in range(named + ids):
            name, offset = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
            if not name & 0x80000000 and name == wanted_id:
                return offset
        raise ValueError(f"no resource entry {wanted_id}")

    def resource(self, *path):
        if self.resource_rva == 0:
            raise ValueError("no resources")
        root = self.offset(self.resource_rva)
        directory = root
        for wanted_id in path:
            offset = self.entry(directory, wanted_id)
            directory = root + (offset & 0x7FFFFFFF)
        rva, size = struct.unpack_from("<II", self.data, directory)
        start = self.offset(rva)
        return self.data[start:start + size]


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
    with open(args.executable, "rb") as exe:
        pe = PeFile(exe.read())
    try:
        text = pe.resource(RT_MANIFEST, MANIFEST_ID, LANGUAGE_EN_US).decode("utf-8")
    except ValueError as error:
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

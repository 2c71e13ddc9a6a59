"""Reads what the release checks need out of a Windows executable (a PE
file) without running it: the machine it is for, the header's OS and
subsystem versions, the functions it imports from each DLL, and its
resources.
"""

import struct

IMPORT_DIRECTORY, RESOURCE_DIRECTORY = 1, 2
I386_MACHINE, AMD64_MACHINE = 0x014C, 0x8664


class PeError(ValueError):
    pass


class PeFile:
    def __init__(self, data, name="the file"):
        self.data = data
        self.name = name
        if data[:2] != b"MZ":
            raise PeError(f"{name} is not a Windows program (no MZ header)")
        (pe,) = struct.unpack_from("<I", data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeError(f"{name} has no PE header")
        self.machine, section_count = struct.unpack_from("<HH", data, pe + 4)
        optional_size = struct.unpack_from("<H", data, pe + 20)[0]
        optional = pe + 24
        (magic,) = struct.unpack_from("<H", data, optional)
        if magic == 0x10B:
            self.thunk_size, self.directories = 4, optional + 96
        elif magic == 0x20B:
            self.thunk_size, self.directories = 8, optional + 112
        else:
            raise PeError(f"{name}: unknown optional header magic {magic:#x}")
        self.versions = {
            "os": struct.unpack_from("<HH", data, optional + 40),
            "subsystem": struct.unpack_from("<HH", data, optional + 48),
        }
        self.sections = []
        table = optional + optional_size
        for index in range(section_count):
            virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from(
                "<IIII", data, table + 40 * index + 8)
            self.sections.append((virtual_address, max(virtual_size, raw_size), raw_offset))

    @classmethod
    def read(cls, path):
        with open(path, "rb") as f:
            return cls(f.read(), path)

    def offset(self, rva):
        """The file offset of a relative virtual address."""
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise PeError(f"{self.name}: address {rva:#x} lies in no section")

    def directory_rva(self, index):
        return struct.unpack_from("<I", self.data, self.directories + 8 * index)[0]

    def text_at(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii")

    def imports(self):
        """[(dll, function)], a function imported by ordinal as '#N'."""
        imports = []
        import_rva = self.directory_rva(IMPORT_DIRECTORY)
        if not import_rva:
            return imports
        descriptor = self.offset(import_rva)
        ordinal_flag = 1 << (8 * self.thunk_size - 1)
        while True:
            lookup, _, _, name_rva, address = struct.unpack_from("<IIIII", self.data, descriptor)
            if name_rva == 0:
                return imports
            dll = self.text_at(name_rva)
            thunk = self.offset(lookup or address)
            while True:
                (entry,) = struct.unpack_from("<Q" if self.thunk_size == 8 else "<I", self.data,
                                              thunk)
                if entry == 0:
                    break
                if entry & ordinal_flag:
                    imports.append((dll, f"#{entry & 0xFFFF}"))
                else:
                    imports.append((dll, self.text_at((entry & 0x7FFFFFFF) + 2)))
                thunk += self.thunk_size
            descriptor += 20

    def resource(self, *path):
        """The bytes of the resource at `path` (type, identifier, language),
        each step a numeric identifier."""
        resource_rva = self.directory_rva(RESOURCE_DIRECTORY)
        if resource_rva == 0:
            raise PeError("no resources")
        root = self.offset(resource_rva)
        directory = root
        for wanted_id in path:
            directory = root + (self._entry(directory, wanted_id) & 0x7FFFFFFF)
        rva, size = struct.unpack_from("<II", self.data, directory)
        start = self.offset(rva)
        return self.data[start:start + size]

    def _entry(self, directory, wanted_id):
        """The offset field of the entry with `wanted_id` in a resource directory."""
        named, ids = struct.unpack_from("<HH", self.data, directory + 12)
        for i in range(named + ids):
            name, offset = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
            if not name & 0x80000000 and name == wanted_id:
                return offset
        raise PeError(f"no resource entry {wanted_id}")

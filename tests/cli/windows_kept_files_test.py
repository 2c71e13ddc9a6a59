#!/usr/bin/env python3
"""The Windows ostrelle-cli.exe, run under Wine on a Linux file system, keeps
what the host knows of an output it writes over: the file's permission bits
and, for a symbolic link, the link itself, with the new names in the file it
leads to.

  windows_kept_files_test.py RUNNER CLI LISTS_DIR
"""
import os
import pathlib
import stat
import subprocess
import sys
import tempfile
import unittest

RUNNER, CLI, LISTS = sys.argv[1:4]
OLD_TEXT = b"old text\r\n"


def windows_path(path):
    # Wine's drive Z: is the host's root folder.
    return "Z:" + str(path).replace("/", "\\")


def run_cli(output):
    return subprocess.run([RUNNER, CLI, "--count", "3", "--seed", "1", "--lists", windows_path(LISTS),
                           "--output", windows_path(output)], capture_output=True, timeout=300)


def looks_like_names(data):
    lines = data.split(b"\r\n")
    return len(lines) == 4 and lines[3] == b"" and all(b" " in line for line in lines[:3])


class KeptFilesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = pathlib.Path(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def test_permission_bits_are_kept(self):
        for mode in (0o600, 0o640, 0o664):
            with self.subTest(mode=oct(mode)):
                output = self.path / ("out%o.txt" % mode)
                output.write_bytes(OLD_TEXT)
                os.chmod(output, mode)
                result = run_cli(output)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(stat.S_IMODE(os.stat(output).st_mode), mode)
                self.assertTrue(looks_like_names(output.read_bytes()), output.read_bytes())

    def test_a_read_only_file_keeps_its_bytes_and_mode(self):
        output = self.path / "read_only.txt"
        output.write_bytes(OLD_TEXT)
        os.chmod(output, 0o444)
        result = run_cli(output)
        self.assertEqual(stat.S_IMODE(os.stat(output).st_mode), 0o444)
        if result.returncode == 0:
            self.assertTrue(looks_like_names(output.read_bytes()))
        else:
            self.assertEqual(result.returncode, 3, result.stderr)
            self.assertEqual(output.read_bytes(), OLD_TEXT)

    def test_a_link_stays_a_link_and_its_target_gets_the_names(self):
        target = self.path / "target.txt"
        target.write_bytes(OLD_TEXT)
        link = self.path / "link.txt"
        link.symlink_to(target)
        result = run_cli(link)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(link.is_symlink(), "the link was replaced by a plain file")
        self.assertEqual(os.readlink(link), str(target))
        self.assertTrue(looks_like_names(target.read_bytes()), target.read_bytes())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])

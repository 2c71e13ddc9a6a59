#!/usr/bin/env python3
"""Ctrl+C in the middle of a run of the Windows ostrelle-cli.exe, under Wine:
the temporary file the names were going to is removed, and the file the run
was to replace keeps its bytes; Ctrl+C while the names are copied into that
file waits until it is wholly new.

  windows_interrupted_run_test.py RUNNER INTERRUPT_RUN CLI LISTS_DIR
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

RUNNER, INTERRUPT_RUN, CLI, LISTS = sys.argv[1:5]
OLD_TEXT = b"old text\r\n"


def windows_path(path):
    # Wine's drive Z: is the host's root folder.
    return "Z:" + str(path).replace("/", "\\")


class InterruptedRunTest(unittest.TestCase):
    def test_ctrl_c_leaves_the_folder_as_it_was(self):
        with tempfile.TemporaryDirectory() as folder_name:
            folder = pathlib.Path(folder_name)
            output = folder / "names.txt"
            output.write_bytes(OLD_TEXT)
            # More names than any machine writes before the event comes.
            result = subprocess.run(
                [RUNNER, INTERRUPT_RUN, windows_path(folder), CLI, "--count", "1e15", "--quiet",
                 "--lists", windows_path(LISTS), "--output", windows_path(output)],
                capture_output=True, timeout=600)
            self.assertEqual(result.returncode, 0,
                             "interrupt_run: %d %s" % (result.returncode, result.stderr))
            self.assertEqual(sorted(p.name for p in folder.iterdir()), ["names.txt"])
            self.assertEqual(output.read_bytes(), OLD_TEXT)

    def test_ctrl_c_during_the_copy_in_place_waits_until_the_file_is_whole(self):
        with tempfile.TemporaryDirectory() as folder_name:
            folder = pathlib.Path(folder_name)
            # Long enough a copy (about 145 MB) for the event to come in
            # the middle of it.
            names = ["--count", "10000000", "--seed", "1", "--quiet", "--lists", windows_path(LISTS)]
            expected = folder / "expected.txt"
            made = subprocess.run([RUNNER, CLI, *names, "--output", windows_path(expected)],
                                  capture_output=True, timeout=600)
            self.assertEqual(made.returncode, 0, made.stderr)
            output = folder / "names.txt"
            output.write_bytes(OLD_TEXT * 15_000_000)
            result = subprocess.run(
                [RUNNER, INTERRUPT_RUN, "--when-changed", windows_path(output), CLI, *names,
                 "--output", windows_path(output)],
                capture_output=True, timeout=600)
            self.assertEqual(result.returncode, 0,
                             "interrupt_run: %d %s" % (result.returncode, result.stderr))
            written = output.read_bytes()
            self.assertTrue(written == expected.read_bytes(),
                            "%d bytes, %d old lines left" % (len(written), written.count(OLD_TEXT)))
            self.assertEqual(sorted(p.name for p in folder.iterdir()), ["expected.txt", "names.txt"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])

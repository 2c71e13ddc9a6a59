#!/usr/bin/env python3
"""The exit codes are defined once, in cli/options/exit_codes.h, and --help is
rendered from that table (its bytes pinned by the golden test). The README
is prose for users and cannot be generated, so this checks that its list of
exit codes names the same codes with the same meanings as --help, word for
word (its backticks aside).

Usage: exit_codes_documented_test.py PROJECT_DIR OSTRELLE_CLI
"""
import os
import re
import subprocess
import sys
import unittest

if len(sys.argv) < 3:
    sys.exit(__doc__)
PROJECT = os.path.abspath(sys.argv.pop(1))
CLI = sys.argv.pop(1)


def exit_codes_in(text):
    """[(code, meaning)] from the first "Exit codes: 0 ...; 1 ...; 3 ...."
    in `text`; its meanings hold no sentence end, so the list ends at the
    first one."""
    words = " ".join(text.replace("`", "").split())
    match = re.search(r"Exit codes: (.*?)\.(?: |$)", words)
    if match is None:
        return None
    entries = re.split(r"; (?=\d+ )", match[1])
    return [tuple(entry.split(" ", 1)) for entry in entries]


class ExitCodesDocumentedTest(unittest.TestCase):
    def test_the_readme_lists_the_codes_and_meanings_of_the_help(self):
        help_text = subprocess.run([CLI, "--help"], capture_output=True, text=True,
                                   check=True).stdout
        with open(os.path.join(PROJECT, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        in_help = exit_codes_in(help_text)
        self.assertIsNotNone(in_help, "no exit codes in --help")
        self.assertEqual([code for code, _ in in_help], ["0", "1", "2", "3", "141"])
        self.assertEqual(exit_codes_in(readme), in_help)

    def test_reads_each_code_with_all_its_meanings(self):
        text = "Exit codes: 0 done (with `--check`: a; b); 1 x, or\n  y; 12 z. More; 4 not."
        self.assertEqual(exit_codes_in(text),
                         [("0", "done (with --check: a; b)"), ("1", "x, or y"), ("12", "z")])


if __name__ == "__main__":
    unittest.main()

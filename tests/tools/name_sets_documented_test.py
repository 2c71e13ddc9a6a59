#!/usr/bin/env python3
"""The name sets are defined once, in tools/make_default_lists.py (SETS);
the build and the release check take them from there. The prose that
describes each set cannot be generated, so this checks that it names exactly
the sets the tool makes, in the tool's order: the tool's own usage text,
ostrelle-cli --help (whose bytes the golden test pins, line breaks
included), the README's table and option table, the release README and
the data notice.

Usage: name_sets_documented_test.py PROJECT_DIR OSTRELLE_CLI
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
sys.path.insert(0, os.path.join(PROJECT, "tools"))
import make_default_lists  # noqa: E402  (the sets' one definition)

SETS = list(make_default_lists.SETS)
NAMES = [name for name, _ in SETS]
NUMBER_WORDS = {2: "two", 3: "three", 4: "four", 5: "five", 6: "six", 7: "seven", 8: "eight",
                9: "nine", 10: "ten", 11: "eleven", 12: "twelve", 13: "thirteen",
                14: "fourteen", 15: "fifteen", 16: "sixteen"}


def read(relative_path):
    with open(os.path.join(PROJECT, relative_path), encoding="utf-8") as f:
        return f.read()


class NameSetsDocumentedTest(unittest.TestCase):
    def test_the_tools_usage_describes_each_set(self):
        described = re.findall(r"^    (\w+)  (\w+_\w+): ", make_default_lists.__doc__, re.M)
        self.assertEqual(described, SETS)

    def test_the_help_names_each_set(self):
        help_text = subprocess.run([CLI, "--help"], capture_output=True, text=True,
                                   check=True).stdout
        match = re.search(r"--set NAME the lists of a name set that comes with the program "
                          r"\(([^)]*)\)", " ".join(help_text.split()))
        self.assertIsNotNone(match, "no --set entry in --help")
        self.assertEqual(match[1].split(", "), NAMES)

    def test_the_readme_table_has_a_row_for_each_set(self):
        rows = re.findall(r"^\| `(\w+)` \| `(\w+_\w+)`: ", read("README.md"), re.M)
        self.assertEqual(rows, SETS)

    def test_the_readme_option_table_names_each_set(self):
        match = re.search(r"^\| `--set NAME` \| the lists of a name set \(([^;]*);",
                          read("README.md"), re.M)
        self.assertIsNotNone(match, "no row for --set in the README's option table")
        self.assertEqual(re.findall(r"`(\w+)`", match[1]), NAMES)

    def test_the_release_readme_lists_each_set(self):
        text = read("packaging/README.txt")
        self.assertEqual(re.findall(r"^    lists\\(\w+) ", text, re.M), NAMES)
        self.assertIn(f"for each of {NUMBER_WORDS[len(SETS)]} countries", " ".join(text.split()))

    def test_the_data_notice_names_each_set_and_its_source(self):
        text = " ".join(read("DATA-NOTICE").split())
        self.assertIn(f"The name sets ({', '.join(NAMES)})", text)
        self.assertIn(f"person providers ({', '.join(locale for _, locale in SETS)}) of", text)


if __name__ == "__main__":
    unittest.main()

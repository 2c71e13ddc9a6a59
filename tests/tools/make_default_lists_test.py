#!/usr/bin/env python3
"""Tests of tools/make_default_lists.py on small providers of our own."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                    "make_default_lists.py")


def run_tool(provider_source):
    """Runs the tool on a provider with the given source; returns
    (exit code, stderr, {file name: bytes})."""
    with tempfile.TemporaryDirectory() as work:
        provider = os.path.join(work, "provider.py")
        with open(provider, "w", encoding="utf-8") as out:
            out.write(textwrap.dedent(provider_source))
        lists = os.path.join(work, "lists")
        result = subprocess.run([sys.executable, TOOL, "--provider", provider, lists],
                                capture_output=True, text=True)
        files = {}
        if os.path.isdir(lists):
            for name in os.listdir(lists):
                with open(os.path.join(lists, name), "rb") as contents:
                    files[name] = contents.read()
        return result.returncode, result.stderr, files


PROVIDER = """\
    from collections import OrderedDict
    class Provider(object):
        first_names_male = OrderedDict((('James', 0.75), ('John', 0.25)))
        first_names = first_names_male.copy()
        last_names = OrderedDict((('Smith', 0.8), ('O\\'Brien', 0.1), ('Van Dyke', 0.1)))
        raise RuntimeError("the provider is read, never run")
"""


class MakeDefaultListsTest(unittest.TestCase):
    def test_writes_fixed_columns_scaled_to_the_capacities(self):
        code, errors, files = run_tool(PROVIDER)
        self.assertEqual(code, 0, errors)
        # First names: 91272 slots, 2 of them the "+ 1" of each name, the
        # rest shared 3:1 -> 68452.5 and 22817.5 thousandths, rounded to even.
        self.assertEqual(files["FIRSTNAMES.TXT"],
                         b"James         68.452\r\n"
                         b"John          22.818\r\n")
        # Surnames: the widest frequency field holds 99.999, which limits the
        # scale before the capacity does; the proportions stay 8:1:1.
        self.assertEqual(files["LASTNAMES.TXT"],
                         b"Smith         99.999\r\n"
                         b"O'Brien       12.500\r\n"
                         b"Van Dyke      12.500\r\n")

    def test_refuses_names_that_do_not_fit_the_column(self):
        code, errors, files = run_tool(PROVIDER.replace("'James'", "'Maximilianusxyz'"))
        self.assertNotEqual(code, 0)
        self.assertIn("'Maximilianusxyz' does not fit", errors)
        self.assertNotIn("FIRSTNAMES.TXT", files)

    def test_says_which_table_is_missing(self):
        code, errors, _ = run_tool(PROVIDER.replace("last_names =", "surnames ="))
        self.assertNotEqual(code, 0)
        self.assertIn("no last_names table", errors)

    def test_says_what_to_install_when_the_provider_is_missing(self):
        result = subprocess.run([sys.executable, TOOL, "--provider", "/nonexistent/provider.py",
                                 tempfile.gettempdir()], capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("python3-fake-factory", result.stderr)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Names with letters beyond ASCII, as the tools people load them into read
them: the default output is UTF-8 with LF line ends, holds the same names as
the lists' own bytes with CR LF (--encoding windows-1252 --line-end crlf),
and csv and JSON Lines of the Swedish set go into SQLite (Debian's sqlite3)
and through Python's csv and json with every name intact.

  utf8_output_test.py CLI LISTS_DIR

LISTS_DIR holds the name sets (se/, fi/); sqlite3 is looked for on PATH.
"""

import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CLI = None
LISTS_DIR = None
SEED = "45296.789"
OLD_BYTES = ["--encoding", "windows-1252", "--line-end", "crlf"]


def run(*options):
    process = subprocess.run([CLI, *options], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=120, check=False)
    if process.returncode != 0:
        raise AssertionError(f"{options}: exit {process.returncode}: "
                             + process.stderr.decode(errors="replace"))
    return process.stdout


def set_options(name):
    return ["--lists", os.path.join(LISTS_DIR, name), "--seed", SEED]


class DefaultOutputTest(unittest.TestCase):
    # (set, options): each meets a format, and some --unique, a case and --sex any.
    CASES = [
        ("se", ["--count", "3000"]),
        ("fi", ["--count", "3000", "--sex", "female"]),
        ("se", ["--count", "2000", "--format", "csv", "--sex", "any"]),
        ("fi", ["--count", "2000", "--format", "csv", "--case", "upper"]),
        ("se", ["--count", "500", "--unique", "--case", "title"]),
        ("fi", ["--count", "500", "--unique", "--format", "csv", "--sex", "any"]),
    ]

    def test_default_is_utf8_with_lf_and_holds_the_names_of_the_lists_own_bytes(self):
        for name, options in self.CASES:
            with self.subTest(set=name, options=options):
                new = run(*options, *set_options(name))
                old = run(*options, *set_options(name), *OLD_BYTES)
                self.assertNotIn(b"\r", new)
                self.assertEqual(new.count(b"\n"), old.count(b"\r\n"))
                text = new.decode("utf-8")  # strict: a byte that is not UTF-8 fails
                self.assertNotEqual(text, new.decode("latin-1"), "no letter beyond ASCII")
                self.assertEqual(text, old.decode("cp1252").replace("\r\n", "\n"))

    def test_json_is_utf8_whatever_the_encoding_and_ends_lines_as_asked(self):
        for format in ("json", "jsonl"):
            with self.subTest(format=format):
                options = ["--count", "300", "--format", format, *set_options("se")]
                default = run(*options)
                self.assertEqual(run(*options, "--encoding", "windows-1252"), default)
                crlf = run(*options, "--line-end", "crlf")
                self.assertEqual(crlf, default.replace(b"\n", b"\r\n"))
                default.decode("utf-8")


class LoadTest(unittest.TestCase):
    COUNT = 5000

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="ostrelle-loads-")
        options = ["--count", str(cls.COUNT), "--sex", "any", *set_options("se")]
        cls.names = [tuple(line.split(" ", 1))
                     for line in run(*options).decode("utf-8").splitlines()]
        cls.csv_path = os.path.join(cls.scratch.name, "names.csv")
        cls.jsonl_path = os.path.join(cls.scratch.name, "names.jsonl")
        run(*options, "--format", "csv", "--output", cls.csv_path)
        run(*options, "--format", "jsonl", "--output", cls.jsonl_path)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def expect_the_names(self, rows):
        self.assertEqual(len(rows), self.COUNT)
        self.assertEqual([(first, last) for first, last, _ in rows], self.names)
        self.assertEqual({sex for _, _, sex in rows}, {"female", "male"})
        self.assertTrue(any(not last.isascii() for _, last, _ in rows), "no name beyond ASCII")

    def test_python_csv_reads_every_name(self):
        with open(self.csv_path, newline="", encoding="utf-8") as file:
            reader = csv.reader(file)
            self.assertEqual(next(reader), ["first", "last", "sex"])
            self.expect_the_names([tuple(row) for row in reader])

    def test_python_json_reads_every_line(self):
        with open(self.jsonl_path, encoding="utf-8") as file:
            records = [json.loads(line) for line in file]
        self.assertTrue(all(list(record) == ["first", "last", "sex"] for record in records))
        self.expect_the_names([(r["first"], r["last"], r["sex"]) for r in records])

    def sqlite(self, script):
        sqlite3 = shutil.which("sqlite3")
        if sqlite3 is None:
            self.skipTest("sqlite3 is not installed (Debian package sqlite3); "
                          "scripts/install_dependencies.sh test installs it")
        database = os.path.join(self.scratch.name, f"names-{self.id().split('.')[-1]}.db")
        process = subprocess.run([sqlite3, database], input=script.encode(),
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(process.returncode, 0, process.stderr.decode(errors="replace"))
        self.assertEqual(process.stderr, b"")
        return process.stdout.decode("utf-8")

    def test_csv_goes_into_sqlite_with_every_name_intact(self):
        out = self.sqlite(f".mode csv\n.import '{self.csv_path}' names\n"
                          ".mode list\n.separator '|'\n"
                          "SELECT first, last, sex FROM names ORDER BY rowid;\n")
        self.expect_the_names([tuple(line.split("|")) for line in out.splitlines()])

    def test_json_lines_go_into_sqlite_with_every_name_intact(self):
        # Each line is one text value, which SQLite's JSON functions take apart.
        out = self.sqlite("CREATE TABLE lines (record TEXT);\n"
                          ".mode list\n.separator \"\\t\" \"\\n\"\n"
                          f".import '{self.jsonl_path}' lines\n"
                          ".mode list\n.separator '|'\n"
                          "SELECT json_extract(record, '$.first'), json_extract(record, '$.last'),"
                          " json_extract(record, '$.sex') FROM lines ORDER BY rowid;\n")
        self.expect_the_names([tuple(line.split("|")) for line in out.splitlines()])


def main():
    global CLI, LISTS_DIR
    CLI, LISTS_DIR = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()

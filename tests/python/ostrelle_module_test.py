"""The Python module `ostrelle` against ostrelle-cli: the same names for the
same seed, lists and options; iter_names's blocks joining into names; write
byte for byte the CLI's file; each error as its exception; the GIL let go
while names are drawn.

Run by CTest with the build's module first on the path:
  ostrelle_module_test.py CLI SMALL_LISTS SETS_FOLDER
"""

import os
import pathlib
import subprocess
import sys
import tempfile
import threading
import unittest

import ostrelle

CLI = SMALL = SETS = None


def cli(*arguments, check=True):
    process = subprocess.run([CLI, "--quiet", *arguments], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, timeout=300)
    if check and process.returncode != 0:
        raise AssertionError(f"ostrelle-cli {' '.join(arguments)}: exit {process.returncode}, "
                             + process.stderr.decode(errors="replace"))
    return process


def cli_names(*arguments):
    """The CLI's names for the arguments: its default txt lines, UTF-8."""
    lines = cli(*arguments, "--format", "txt").stdout.split(b"\n")
    assert lines[-1] == b""
    return [line.decode("utf-8") for line in lines[:-1]]


# Keyword arguments of the module, the CLI's options that ask the same, and
# the sets whose lists are read: se's hold letters beyond ASCII, us's enough
# names for a long --unique run.
RUNS = [
    (dict(count=5, seed=1), ["--count", "5", "--seed", "1"], ("us", "se")),
    (dict(count=3000, seed=2.5, sex="any", case="title"),
     ["--count", "3000", "--seed", "2.5", "--sex", "any", "--case", "title"], ("us", "se")),
    (dict(count=2500, seed=7, sex="female", unique=True, case="upper"),
     ["--count", "2500", "--seed", "7", "--sex", "female", "--unique", "--case", "upper"],
     ("us", "se")),
    (dict(count=200000, seed=0.1), ["--count", "200000", "--seed", "0.1"], ("us", "se")),
    (dict(count=10001, seed="4", sex="any", part="2/3"),
     ["--count", "10001", "--seed", "4", "--sex", "any", "--part", "2/3"], ("se",)),
    (dict(count=10001, seed=4, sex="any", part=(3, 3)),
     ["--count", "10001", "--seed", "4", "--sex", "any", "--part", "3/3"], ("us",)),
    (dict(count=150000, seed=9, sex="any", unique=True, case="title"),
     ["--count", "150000", "--seed", "9", "--sex", "any", "--unique", "--case", "title"], ("us",)),
    (dict(count=60000, seed=11, sex="any", unique=True),
     ["--count", "60000", "--seed", "11", "--sex", "any", "--unique"], ("se",)),
]


class NamesTest(unittest.TestCase):
    def test_names_are_the_clis_for_the_same_options(self):
        for keywords, options, sets in RUNS:
            for lists in sets:
                folder = os.path.join(SETS, lists)
                with self.subTest(lists=lists, **keywords):
                    self.assertEqual(ostrelle.names(lists=folder, **keywords),
                                     cli_names("--lists", folder, *options))

    def test_lists_and_paths_may_be_path_like_or_bytes(self):
        expected = cli_names("--lists", SMALL, "--count", "7", "--seed", "2")
        for lists in (pathlib.Path(SMALL), os.fsencode(SMALL)):
            with self.subTest(lists=lists):
                self.assertEqual(ostrelle.names(7, lists=lists, seed=2), expected)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "n\u00e4mes.txt")
            ostrelle.write(os.fsencode(path), 7, lists=SMALL, seed=2)
            with open(path, "rb") as written:
                self.assertEqual(written.read(), cli("--lists", SMALL, "--count", "7", "--seed", "2").stdout)

    def test_a_set_by_name_is_the_clis_set(self):
        self.assertEqual(ostrelle.names(40, set="se", seed=3, case="title"),
                         cli_names("--set", "se", "--count", "40", "--seed", "3", "--case", "title"))

    def test_lists_default_to_the_current_folder(self):
        here = os.getcwd()
        try:
            os.chdir(SMALL)
            self.assertEqual(ostrelle.names(30, seed=5), cli_names("--count", "30", "--seed", "5"))
        finally:
            os.chdir(here)

    def test_without_lists_the_default_set_is_read_where_the_folder_has_none(self):
        here = os.getcwd()
        with tempfile.TemporaryDirectory() as empty:
            try:
                os.chdir(empty)
                self.assertEqual(ostrelle.names(30, seed=5, sex="any"),
                                 ostrelle.names(30, seed=5, sex="any", set="us"))
                self.assertEqual(ostrelle.names(30, seed=5, sex="any"),
                                 cli_names("--count", "30", "--seed", "5", "--sex", "any"))
            finally:
                os.chdir(here)

    def test_blocks_join_into_the_names(self):
        for keywords, block_size in [(dict(count=10, seed=2), 3), (dict(count=1000, seed=2), 1000),
                                     (dict(count=70000, seed=8, sex="any"), 65536),
                                     (dict(count=300000, seed=6, unique=True), 7919)]:
            with self.subTest(block_size=block_size, **keywords):
                blocks = list(ostrelle.iter_names(set="us", block_size=block_size, **keywords))
                self.assertTrue(all(len(b) == block_size for b in blocks[:-1]))
                self.assertTrue(0 < len(blocks[-1]) <= block_size)
                self.assertEqual(sum(blocks, []), ostrelle.names(set="us", **keywords))

    def test_an_iterator_left_early_ends_its_run(self):
        blocks = ostrelle.iter_names(300000, set="us", seed=1, unique=True, block_size=100)
        self.assertEqual(next(blocks), ostrelle.names(100, set="us", seed=1, unique=True))
        self.assertEqual(blocks.remaining, 300000 - 100)
        del blocks  # the writer's thread is stopped and waited for

    def test_a_run_without_a_seed_tells_its_seed(self):
        blocks = ostrelle.iter_names(50, set="us")
        first = sum(blocks, [])
        self.assertEqual(first, ostrelle.names(50, set="us", seed=blocks.seed))
        self.assertEqual(first, cli_names("--set", "us", "--count", "50", "--seed", repr(blocks.seed)))


class SeedTest(unittest.TestCase):
    def test_new_seeds_replay_and_differ(self):
        seeds = {ostrelle.new_seed() for _ in range(20)}
        self.assertGreater(len(seeds), 15)
        seed = seeds.pop()
        self.assertIsInstance(seed, float)
        # Whole seeds, as the CLI picks them.
        self.assertEqual(seed, int(seed))
        self.assertEqual(ostrelle.names(20, set="us", seed=seed),
                         cli_names("--set", "us", "--count", "20", "--seed", repr(seed)))

    def test_runs_without_a_seed_differ(self):
        self.assertNotEqual(ostrelle.names(20, set="us"), ostrelle.names(20, set="us"))


class WriteTest(unittest.TestCase):
    def test_files_are_the_clis_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as folder:
            ours, theirs = os.path.join(folder, "ours"), os.path.join(folder, "theirs")
            for format_, encoding, line_end in [("txt", None, None), ("csv", None, None),
                                                ("json", None, None), ("jsonl", None, None),
                                                ("txt", "windows-1252", "crlf"),
                                                ("csv", "utf-8", "crlf"),
                                                ("jsonl", "windows-1252", "lf")]:
                written = {"encoding": encoding, "line_end": line_end}
                options_of_file = ["--format", format_]
                for option, value in (("--encoding", encoding), ("--line-end", line_end)):
                    if value is not None:
                        options_of_file += [option, value]
                for keywords, options, sets in RUNS[1:]:
                    lists = os.path.join(SETS, sets[-1])
                    with self.subTest(format=format_, lists=sets[-1], **written, **keywords):
                        seed = ostrelle.write(ours, lists=lists, format=format_, **written,
                                              **keywords)
                        cli("--lists", lists, "--output", theirs, *options_of_file, *options)
                        with open(ours, "rb") as a, open(theirs, "rb") as b:
                            self.assertEqual(a.read(), b.read())
                        self.assertEqual(seed, float(str(keywords["seed"])))

    def test_an_existing_file_is_replaced_and_kept_when_writing_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "names.txt")
            with open(path, "wb") as old:
                old.write(b"former bytes\n")
            os.chmod(path, 0o640)
            ostrelle.write(pathlib.Path(path), 3, set="us", seed=1)
            with open(path, "rb") as new:
                self.assertEqual(new.read(), cli("--set", "us", "--count", "3", "--seed", "1").stdout)
            self.assertEqual(os.stat(path).st_mode & 0o777, 0o640)
            with self.assertRaises(ValueError):
                ostrelle.write(path, 10**6, set="us", unique=True, sex="female", case="upper",
                               seed=1, part="1/2")
            missing = os.path.join(folder, "no such folder", "names.txt")
            with self.assertRaisesRegex(OSError, "could not create '.*no such folder/names.txt'"):
                ostrelle.write(missing, 3, set="us")
            self.assertEqual(sorted(os.listdir(folder)), ["names.txt"])


class ErrorTest(unittest.TestCase):
    def test_list_problems_raise_oserror_naming_the_file_and_folder(self):
        with tempfile.TemporaryDirectory() as folder:
            with self.assertRaises(OSError) as raised:
                ostrelle.names(3, lists=folder)
            self.assertRegex(str(raised.exception),
                             f"^cannot read the name list LASTNAMES.TXT in folder '{folder}': ")
            self.assertEqual((raised.exception.file, raised.exception.folder),
                             ("LASTNAMES.TXT", folder))
            for name in ("LASTNAMES.TXT", "FIRSTNAMES.TXT"):
                with open(os.path.join(folder, name), "wb") as empty:
                    empty.write(b"" if name == "FIRSTNAMES.TXT" else b"SMITH 1.0 1.0 1\r\n")
            with self.assertRaisesRegex(
                    OSError, f"^the name list FIRSTNAMES.TXT in folder '{folder}' holds no names$"):
                ostrelle.write(os.path.join(folder, "out.txt"), 3, lists=folder)
            self.assertFalse(os.path.exists(os.path.join(folder, "out.txt")))
            # Men's names need no women's list; women's do.
            with self.assertRaisesRegex(OSError, "FEMALEFIRSTNAMES.TXT"):
                ostrelle.names(3, lists=SMALL, sex="female")

    def test_bad_arguments_raise_valueerror(self):
        cases = [
            (dict(count=3, sex="women"), "sex must be 'male', 'female' or 'any', not 'women'"),
            (dict(count=3, case="lower"), "case must be"),
            (dict(count=0), "count must be from 1 to 9007199254740992, not 0"),
            (dict(count=2**53 + 1), "count must be from 1"),
            (dict(count=2**64), "count must be from 1"),
            (dict(count=10, unique=True),
             r"^unique: the lists can give 9 different full names \(3 first names x 3 surnames\), "
             "fewer than the 10 asked for$"),
            (dict(count=3, part="1/2"), "part needs a seed"),
            (dict(count=3, seed=1, part="3/2"), "names no part of the run"),
            (dict(count=3, seed=1, part="a/2"), "part must be 'I/N'"),
            (dict(count=3, seed=1, part="1/2", unique=True), "part cannot be used with unique"),
            (dict(count=3, seed=float("nan")), "seed must be a finite number"),
            (dict(count=3, seed="1e99"), "seed must be a finite number"),
            (dict(count=3, set="us"), "lists and set cannot both be given"),
        ]
        for keywords, message in cases:
            with self.subTest(**keywords):
                with self.assertRaisesRegex(ValueError, message):
                    ostrelle.names(lists=SMALL, **keywords)
        with self.assertRaisesRegex(ValueError, "no name set 'xx' in "):
            ostrelle.names(3, set="xx")
        for keywords, message in [(dict(format="xml"), "format must be 'txt', 'csv', 'json' or 'jsonl'"),
                                  (dict(encoding="latin-1"), "encoding must be 'utf-8' or 'windows-1252'"),
                                  (dict(line_end="cr"), "line_end must be 'lf' or 'crlf'")]:
            with self.subTest(**keywords), tempfile.TemporaryDirectory() as folder:
                with self.assertRaisesRegex(ValueError, message):
                    ostrelle.write(os.path.join(folder, "x"), 3, lists=SMALL, **keywords)
                self.assertEqual(os.listdir(folder), [])
        with self.assertRaises(ValueError):
            ostrelle.iter_names(3, lists=SMALL, block_size=0)

    def test_wrong_types_raise_typeerror(self):
        for keywords in (dict(count="3"), dict(count=3.0), dict(count=True), dict(count=3, seed=[1]),
                         dict(count=3, seed=1, part=[1, 2])):
            with self.subTest(**keywords), self.assertRaises(TypeError):
                ostrelle.names(lists=SMALL, **keywords)


class GilTest(unittest.TestCase):
    def test_other_threads_run_while_names_are_drawn_and_written(self):
        with tempfile.TemporaryDirectory() as folder:
            calls = [lambda: ostrelle.names(3 * 10**6, set="us", seed=1),
                     lambda: ostrelle.write(os.path.join(folder, "n.csv"), 4 * 10**6, set="us",
                                            seed=1, format="csv", sex="any", case="title")]
            for call in calls:
                worker = threading.Thread(target=call)
                turns = 0
                worker.start()
                while worker.is_alive():
                    turns += 1
                worker.join()
                self.assertGreater(turns, 1000)


class HelpTest(unittest.TestCase):
    def test_help_reads_like_the_clis(self):
        text = ostrelle.__doc__
        for option in ("lists=", "set=", "sex=", "unique=", "case=", "seed=", "part=", "format=",
                       "encoding=", "line_end="):
            self.assertIn(option, text)
        for function in (ostrelle.names, ostrelle.iter_names, ostrelle.write, ostrelle.new_seed):
            self.assertIn(function.__name__ + "(", function.__doc__)
        # The example names() shows is what it gives.
        example = ostrelle.names.__doc__.split(">>> ", 1)[1].splitlines()
        self.assertEqual(repr(eval(example[0], {"ostrelle": ostrelle})), example[1].strip())
        self.assertEqual(ostrelle.__version__,
                         cli("--version").stdout.decode().split()[1])


if __name__ == "__main__":
    CLI, SMALL, SETS = map(os.path.abspath, sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main()

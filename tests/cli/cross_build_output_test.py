#!/usr/bin/env python3
"""The shipped 32-bit ostrelle-cli.exe, the 64-bit one and the Linux build
write the same bytes for the same seed, lists and options.

Each option set runs once in each build on the census lists, and the output
files (for --check, standard output) are compared byte for byte; each run
names its line end (CR LF unless the set says otherwise), since each build
ends lines as its system does by default, which a test of its own checks. Each
Windows run costs a Wine process start, under qemu for the 32-bit build, so
the table holds one row per option value rather than their combinations.

  cross_build_output_test.py --native PATH --win64 PATH --win32 PATH
      --wine64 RUNNER --wine32 RUNNER --census-dir DIR
"""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

from first_difference import first_difference

SEED = "45296.789"
COUNT = "2000"

# One row per option value: (name, options). Every row but --check writes
# COUNT names to a file.
OPTION_SETS = [
    ("plain", []),
    ("case_as_is", ["--case", "as-is"]),
    ("case_title", ["--case", "title"]),
    ("case_upper", ["--case", "upper"]),
    ("format_txt", ["--format", "txt"]),
    ("format_csv", ["--format", "csv"]),
    ("format_json", ["--format", "json"]),
    ("format_jsonl", ["--format", "jsonl"]),
    ("line_end_lf_csv", ["--line-end", "lf", "--format", "csv"]),
    ("encoding_windows_1252", ["--encoding", "windows-1252"]),
    ("unique", ["--unique"]),
    ("sex_female", ["--sex", "female"]),
    ("sex_any_json", ["--sex", "any", "--format", "json"]),
    ("sex_any_unique", ["--sex", "any", "--unique"]),
]

# Runs past the Windows program's 32,767 names, drawn in blocks, and a part
# of one: (name, count, options). They stay below the count at which a run
# starts threads, since emulated 32-bit Wine brings a program down when it
# does (see tests/CMakeLists.txt); the threads' output is compared with one
# thread's by the unit tests.
LARGE_COUNT_SETS = [
    ("plain_100000", "100000", []),
    ("sex_any_json_40000", "40000", ["--sex", "any", "--format", "json"]),
    ("part_2_of_3_of_100001", "100001", ["--part", "2/3", "--format", "csv"]),
]

# --unique runs to the last name of small lists whose plain draws stop
# past the Windows program's 32,767 names, so that the clocks draw the rest:
# their waits are computed with a logarithm of the program's own, which
# must give the same bits in every build. (name, count, options).
CLOCK_RUN_SETS = [
    ("unique_to_the_last_of_60000", "60000", ["--unique"]),
    ("sex_any_unique_to_the_last_of_70000", "70000", ["--sex", "any", "--unique"]),
]

ARGS = None


def list_bytes(names_and_slots):
    """A name list in the census layout; a frequency f gives f × 1000 + 1 slots."""
    lines = [f"{name:<14}{(slots - 1) / 1000:6.3f}\r\n" for name, slots in names_and_slots]
    return "".join(lines).encode("ascii")


def lists_past_the_windows_count(scratch):
    """300 first names (50 of them in the female list too, with 50 of its
    own) and 200 surnames of nearly even weights: 60,000 full names of one
    sex, 70,000 of either."""
    lists = scratch / "even-lists"
    lists.mkdir()
    (lists / "FIRSTNAMES.TXT").write_bytes(
        list_bytes([(f"F{i}", 1 + i % 2) for i in range(300)]))
    (lists / "FEMALEFIRSTNAMES.TXT").write_bytes(
        list_bytes([(f"F{i}", 2) for i in range(50)] + [(f"G{i}", 1 + i % 3) for i in range(50)]))
    (lists / "LASTNAMES.TXT").write_bytes(
        list_bytes([(f"L{i}", 2 + i % 3) for i in range(200)]))
    return lists


def census_lists(scratch):
    """A folder holding the census lists under the names the tool reads."""
    census = pathlib.Path(ARGS.census_dir).resolve()
    last, first = census / "dist.all.last", census / "dist.male.first"
    female = census / "dist.female.first"
    if not (last.is_file() and first.is_file() and female.is_file()):
        return None
    lists = scratch / "lists"
    lists.mkdir()
    (lists / "LASTNAMES.TXT").symlink_to(last)
    (lists / "FIRSTNAMES.TXT").symlink_to(first)
    (lists / "FEMALEFIRSTNAMES.TXT").symlink_to(female)
    return lists


class CrossBuildOutputTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch_dir = tempfile.TemporaryDirectory(prefix="ostrelle-cross-build-")
        cls.scratch = pathlib.Path(cls.scratch_dir.name)
        cls.lists = census_lists(cls.scratch)
        cls.builds = {
            "native": [ARGS.native],
            "win64": [ARGS.wine64, ARGS.win64],
            "win32": [ARGS.wine32, ARGS.win32],
        }

    @classmethod
    def tearDownClass(cls):
        cls.scratch_dir.cleanup()

    def setUp(self):
        if self.lists is None:
            self.skipTest(f"the census lists are not in {ARGS.census_dir}")

    def run_build(self, build, options):
        """Runs one build; returns (exit code, standard output, standard error).
        The output goes to files, not pipes: a Wine service that the run
        starts inherits them and outlives the program, and a pipe would stay
        open until that service ends."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as errors:
            result = subprocess.run(self.builds[build] + options, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=errors, timeout=900, check=False)
            out.seek(0)
            errors.seek(0)
            return result.returncode, out.read(), errors.read()

    def outputs_of(self, name, options, count=COUNT, lists=None):
        """{build: bytes of the names file} for one option set."""
        outputs = {}
        if "--line-end" not in options:
            options = options + ["--line-end", "crlf"]
        for build in self.builds:
            path = self.scratch / f"{name}-{build}.txt"
            code, _, errors = self.run_build(build, options + [
                "--count", count, "--seed", SEED, "--lists", str(lists or self.lists),
                "--output", str(path)])
            self.assertEqual(code, 0, f"{build}: {errors.decode(errors='replace')}")
            outputs[build] = path.read_bytes()
        return outputs

    def expect_every_build_alike(self, outputs, options):
        for build in ("win64", "win32"):
            difference = first_difference(outputs[build], outputs["native"], build, "native")
            if difference:
                self.fail(f"{build} differs from native with {options}: {difference}")

    def test_every_option_set_writes_the_same_bytes_in_every_build(self):
        for name, options in OPTION_SETS:
            with self.subTest(name):
                outputs = self.outputs_of(name, options)
                self.assertGreater(len(outputs["native"]), 0)
                self.expect_every_build_alike(outputs, options)

    def test_large_counts_write_the_same_bytes_in_every_build(self):
        for name, count, options in LARGE_COUNT_SETS:
            with self.subTest(name):
                outputs = self.outputs_of(name, options, count)
                self.assertGreater(len(outputs["native"]), 0)
                self.expect_every_build_alike(outputs, options)

    def test_unique_runs_by_the_clocks_write_the_same_bytes_in_every_build(self):
        lists = lists_past_the_windows_count(self.scratch)
        for name, count, options in CLOCK_RUN_SETS:
            with self.subTest(name):
                outputs = self.outputs_of(name, options, count, lists)
                self.assertEqual(outputs["native"].count(b"\n"), int(count))
                self.expect_every_build_alike(outputs, options)

    def test_each_build_ends_lines_as_its_system_does(self):
        outputs = {}
        for build in self.builds:
            path = self.scratch / f"default-line-end-{build}.txt"
            code, _, errors = self.run_build(build, [
                "--count", COUNT, "--seed", SEED, "--lists", str(self.lists),
                "--output", str(path)])
            self.assertEqual(code, 0, f"{build}: {errors.decode(errors='replace')}")
            outputs[build] = path.read_bytes()
        native = outputs["native"]
        self.assertEqual(native.count(b"\n"), int(COUNT))
        self.assertNotIn(b"\r", native, "Linux lines end in LF alone")
        for build in ("win64", "win32"):
            difference = first_difference(outputs[build], native.replace(b"\n", b"\r\n"),
                                          build, "native with CR LF")
            if difference:
                self.fail(f"{build} does not end its lines in CR LF: {difference}")

    def test_check_writes_the_same_report_in_every_build(self):
        # The report goes through the same file layer as the names, so even
        # its line ends are the same on Linux and Windows.
        reports = {}
        for build in self.builds:
            code, report, errors = self.run_build(build, ["--check", "--lists", str(self.lists)])
            self.assertEqual(code, 0, f"{build}: {errors.decode(errors='replace')}")
            reports[build] = report
        self.assertIn(b"lines read", reports["native"])
        for build in ("win64", "win32"):
            self.assertEqual(reports[build], reports["native"], f"{build} differs from native")

def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for build in ("native", "win64", "win32"):
        parser.add_argument(f"--{build}", required=True, help=f"the {build} ostrelle-cli")
    parser.add_argument("--wine64", required=True, help="runs a 64-bit Windows program")
    parser.add_argument("--wine32", required=True, help="runs a 32-bit Windows program")
    parser.add_argument("--census-dir", required=True)
    ARGS, rest = parser.parse_known_args()
    for name in ("native", "win64", "win32", "wine64", "wine32"):
        setattr(ARGS, name, str(pathlib.Path(getattr(ARGS, name)).resolve()))
    for program in (ARGS.native, ARGS.win64, ARGS.win32):
        if not os.path.isfile(program):
            print(f"{program} is not built", file=sys.stderr)
            return 1
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""tools/ctest_flakes.py names the tests that passed only on their repeat."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "ctest_flakes.py")

# What CTest 3.25 writes for a run with `--repeat until-pass:2`.
OUTPUT = """\
Test project /b
    Start 1: steady
1/4 Test #1: steady ...........................   Passed    0.01 sec
    Start 2: flaky
2/4 Test #2: flaky ............................***Failed    0.00 sec
boom
    Start 2: flaky
    Test #2: flaky ............................   Passed    0.00 sec
    Start 3: crashy
3/4 Test #3: crashy ...........................***Exception: SegFault  0.02 sec
    Start 3: crashy
    Test #3: crashy ...........................   Passed    0.01 sec
    Start 4: broken
4/4 Test #4: broken ...........................***Failed    0.00 sec
    Start 4: broken
    Test #4: broken ...........................***Failed    0.00 sec
    Start 5: skipped
5/5 Test #5: skipped ..........................***Skipped   0.00 sec
"""


class CtestFlakesTest(unittest.TestCase):
    def test_names_each_test_that_passed_only_on_its_repeat_and_passes_the_output_through(self):
        with tempfile.TemporaryDirectory() as scratch:
            record = os.path.join(scratch, "flakes.txt")
            run = subprocess.run([sys.executable, TOOL, "--record", record], input=OUTPUT,
                                 capture_output=True, text=True)
            expected = ("flake: flaky failed (Failed), then passed on its repeat\n"
                        "flake: crashy failed (Exception: SegFault), then passed on its repeat\n")
            self.assertEqual(0, run.returncode)
            self.assertEqual(OUTPUT + expected, run.stdout)
            with open(record, encoding="utf-8") as f:
                self.assertEqual(expected, f.read())

    def test_says_nothing_and_records_nothing_without_a_flake(self):
        with tempfile.TemporaryDirectory() as scratch:
            record = os.path.join(scratch, "flakes.txt")
            steady = "\n".join(OUTPUT.splitlines()[:3]) + "\n"
            run = subprocess.run([sys.executable, TOOL, "--record", record], input=steady,
                                 capture_output=True, text=True)
            self.assertEqual(steady, run.stdout)
            self.assertFalse(os.path.exists(record))


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The mutation check makes the mutants it promises, leaves alone what cannot
matter, finds the lines a change touched, and sorts each mutant by what its
build and tests did.

Usage: mutation_check_test.py
"""
import json
import os
import subprocess
import sys
import tempfile
import re
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import mutation_check as mc  # noqa: E402


def mutated_lines(line, operator):
    return [m.mutated.rstrip("\n") for m in mc.mutants_of_lines("core/x.cc", line + "\n", {1}, [operator])]


class OperatorTest(unittest.TestCase):
    def test_each_operator_makes_its_mutants(self):
        rows = [
            ("boundary", "  if (a < b) x = c >= d;", ["  if (a <= b) x = c >= d;", "  if (a < b) x = c > d;"]),
            ("boundary", "  std::vector<int> v; x = a << 2;", []),  # templates and shifts
            ("equality", "  return a == b;", ["  return a != b;"]),
            ("logic", "  if (a && b || c) {", ["  if (a || b || c) {", "  if (a && b && c) {"]),
            ("plus-minus-one", "  f(n + 1, m - 1, k + 10);", ["  f(n - 1, m - 1, k + 10);", "  f(n + 1, m + 1, k + 10);"]),
            ("plus-minus-one", "  for (i = 0; i < n; i++) {", ["  for (i = 0; i < n; i--) {"]),
            ("index-shift", "  x = slots[first];", ["  x = slots[first + 1];"]),
            ("index-shift", "  char buffer[kSize];", []),  # a declaration, not an index
            ("constant", "  x = 0; y = 1; z = 16; w = 0x1A; v = 1.5;",
             ["  x = 1; y = 1; z = 16; w = 0x1A; v = 1.5;", "  x = 0; y = 0; z = 16; w = 0x1A; v = 1.5;",
              "  x = 0; y = 1; z = 17; w = 0x1A; v = 1.5;", "  x = 0; y = 1; z = 16; w = 0x1b; v = 1.5;"]),
            ("constant", "  x = n + 1;", []),  # plus-minus-one makes that one
            ("constant", "  char text[64];", []),  # a buffer's size
            ("constant", "  x = text[2];", ["  x = text[3];"]),
            ("negate", "  while (a < b && c) {", ["  while (!(a < b && c)) {"]),
            ("negate", "  if (a == b) return;", []),  # equality makes that one
            ("negate", "  if (a &&", []),  # the condition goes on past the line
            ("remove-statement", "  table.Release();", [""]),
            ("remove-statement", "  if (count < 1) return false;", [""]),
            ("remove-statement", "  return Release();", []),
            ("remove-statement", "  const int x = f(y);", []),
            ("flag", "  return true;", ["  return false;"]),
            ("swap-arguments", "  Copy(source, target, 3);", ["  Copy(target, source, 3);"]),
            ("swap-arguments", "  Copy(source, nullptr);", []),
            ("swap-arguments", "  x = std::min(length, kEnd);", []),
        ]
        for operator, line, expected in rows:
            with self.subTest(operator=operator, line=line):
                self.assertEqual(mutated_lines(line, operator), expected)

    def test_comments_strings_and_checks_are_left_alone(self):
        text = "\n".join([
            "// if (a < b) return 1;",
            "/* x = 2;",
            "   y == 3; */",
            '  Print("a < b && 1");',
            "  assert(n > 0);",
            '#include "x.h"',
            "  char c = '1';",
        ]) + "\n"
        mutants = mc.mutants_of_lines("core/x.cc", text, set(range(1, 8)), list(mc.OPERATORS))
        self.assertEqual([(m.line, m.operator) for m in mutants], [(4, "remove-statement")])

    def test_a_mutant_changes_one_line_and_keeps_its_line_end(self):
        text = "a\r\n  if (x > 0) y();\r\nb\r\n"
        mutant = mc.mutants_of_lines("core/x.cc", text, {2}, ["boundary"])[0]
        self.assertEqual(mutant.mutated, "  if (x >= 0) y();\r\n")
        self.assertIn("-  if (x > 0) y();\n+  if (x >= 0) y();", mutant.diff())


class ChangedLinesTest(unittest.TestCase):
    def test_added_and_changed_lines_of_source_files_only(self):
        diff = "\n".join([
            "diff --git a/core/a.cc b/core/a.cc",
            "--- a/core/a.cc",
            "+++ b/core/a.cc",
            "@@ -3,0 +4,2 @@",
            "+new",
            "+new",
            "@@ -10 +12 @@",
            "-old",
            "+new",
            "@@ -20,3 +24,0 @@",  # lines removed: nothing new to mutate
            "--- a/README.md",
            "+++ b/README.md",
            "@@ -1 +1 @@",
            "--- a/tests/core/a_test.cc",
            "+++ b/tests/core/a_test.cc",
            "@@ -1 +1 @@",
            "--- a/ui/gone.cc",
            "+++ /dev/null",
            "@@ -1,4 +0,0 @@",
        ])
        self.assertEqual(mc.changed_lines(diff), {"core/a.cc": {4, 5, 12}})

    def test_a_range_in_a_repository_includes_uncommitted_work(self):
        with tempfile.TemporaryDirectory() as repo:
            def run(*arguments):
                subprocess.run(["git", "-C", repo, *arguments], check=True, capture_output=True)
            run("init", "-q")
            run("config", "user.email", "t@example.invalid")
            run("config", "user.name", "t")
            os.makedirs(os.path.join(repo, "cli"))
            path = os.path.join(repo, "cli", "a.cc")
            with open(path, "w") as f:
                f.write("one\ntwo\n")
            run("add", ".")
            run("commit", "-qm", "first")
            with open(path, "w") as f:
                f.write("one\nTWO\nthree\n")
            self.assertEqual(mc.lines_to_mutate(repo, "HEAD", []), {"cli/a.cc": {2, 3}})
            self.assertEqual(mc.lines_to_mutate(repo, None, ["cli"]), {"cli/a.cc": {1, 2, 3}})


class StepsTest(unittest.TestCase):
    def test_each_file_is_built_by_a_preset_that_compiles_it(self):
        runner = mc.Runner("/nowhere", mc.preset_steps("/census"))
        rows = [
            ("core/name_table.cc", "native", "core_and_cli"),
            ("cli/app/cli_run.cc", "native", "core_and_cli"),
            ("core/platform_posix.cc", "native", "core_and_cli"),
            ("core/platform_windows.cc", "win64-tests", "win64"),
            ("core/ansi_text_windows.h", "win64-tests", "win64"),
            ("ui/main_dialog.cc", "win64-tests", mc.UI_TESTS),
        ]
        for path, preset, tests in rows:
            with self.subTest(path=path):
                steps = runner.steps(path)
                self.assertIn(preset, " ".join(" ".join(c) for c in steps.build))
                self.assertIn(tests, " ".join(" ".join(c) for c in steps.test))
        self.assertNotIn("-R", runner.steps("core/platform_windows.cc").test[0])
        # A look one character past a string's end is caught natively too.
        self.assertIn("-DOSTRELLE_LIBRARY_ASSERTIONS=ON",
                      runner.steps("core/number_from_text.cc").configure[0])

    def test_a_ui_mutant_runs_the_windows_programs_tests_and_only_those(self):
        # Names as the win64 suite has them.
        rows = [
            ("ostrelle_ui_tests", True),
            ("ui.embedded_manifest", True),
            ("gui.in_process", True),
            ("gui.start_display_and_prefix", True),
            ("ostrelle_core_and_cli_tests", False),
            ("cli_writes_names_to_standard_output", False),
            ("ostrelle_ui_tests_extra", False),
        ]
        for name, runs in rows:
            with self.subTest(name=name):
                self.assertEqual(re.search(mc.UI_TESTS, name) is not None, runs)


class RunTest(unittest.TestCase):
    """A whole run on a tiny project whose build and tests are scripts: the
    build fails on a marker, one test checks one line, another hangs."""

    SOURCE = "\n".join([
        "  if (a < b) Checked();",   # the test pins this line
        "  Unchecked(1);",           # nothing looks at this one
        "  x = y + 1;",              # a mutant here makes the test hang
        "  Call(first, second);",    # the build refuses a swap here
    ]) + "\n"

    def test_mutants_are_sorted_by_outcome_and_the_file_put_back(self):
        with tempfile.TemporaryDirectory() as work:
            os.makedirs(os.path.join(work, "core"))
            source = os.path.join(work, "core", "x.cc")
            with open(source, "w") as f:
                f.write(self.SOURCE)
            py = sys.executable
            steps = mc.Steps(
                configure=[],
                build=[[py, "-c", "import sys; sys.exit('Call(second' in open('core/x.cc').read())"]],
                test=[[py, "-c", "import sys, time\n"
                       "t = open('core/x.cc').read()\n"
                       "if 'y - 1' in t: time.sleep(60)\n"
                       "sys.exit('if (a < b) Checked();' not in t)"]])
            runner = mc.Runner(work, {"core": steps}, log=lambda s: None)
            mutants = mc.mutants_of_lines("core/x.cc", self.SOURCE, {1, 2, 3, 4},
                                          ["boundary", "constant", "plus-minus-one", "swap-arguments"])
            results = os.path.join(work, "results.jsonl")
            outcomes = mc.run_mutants(mutants, TimeoutCapped(runner, 2), 0, results, log=lambda s: None)
            by_line = {o: sorted(m.line for m in found) for o, found in outcomes.items() if found}
            self.assertEqual(by_line, {"caught": [1], "survived": [2], "timed out": [3], "did not build": [4]})
            with open(source) as f:
                self.assertEqual(f.read(), self.SOURCE)

            # A second run takes the settled outcomes from the results and
            # tries only the survivor again.
            tried = []
            again = mc.run_mutants(mutants, Recording(runner, tried), 0, results, log=lambda s: None)
            self.assertEqual([m.line for m in tried], [2])
            self.assertEqual({o: len(f) for o, f in again.items() if f},
                             {"caught": 1, "survived": 1, "timed out": 1, "did not build": 1})

    def test_survivors_can_be_tried_again_alone(self):
        mutants = mc.mutants_of_lines("core/x.cc", self.SOURCE, {1, 2}, ["boundary", "constant"])
        with tempfile.TemporaryDirectory() as work:
            results = os.path.join(work, "results.jsonl")
            with open(results, "w") as f:
                for mutant, outcome in zip(mutants, ["caught", "survived", "did not build"]):
                    f.write(json.dumps({"key": mutant.key, "outcome": outcome}) + "\n")
            self.assertEqual(mc.survivors_only(mutants, results), [mutants[1]])

    def test_a_budget_leaves_mutants_not_run(self):
        mutants = mc.mutants_of_lines("core/x.cc", self.SOURCE, {1, 2}, ["boundary", "constant"])
        outcomes = mc.run_mutants(mutants, None, budget_seconds=-1, log=lambda s: None)
        self.assertEqual(len(outcomes["not run"]), len(mutants))


class TimeoutCapped:
    """The runner with a short test time limit, as its baseline would set
    for a quick suite."""

    def __init__(self, runner, seconds):
        self.runner, self.seconds = runner, seconds

    def try_mutant(self, mutant):
        steps = self.runner.steps(mutant.path)
        self.runner.test_timeout[id(steps)] = self.seconds
        return self.runner.try_mutant(mutant)


class Recording:
    def __init__(self, runner, tried):
        self.runner, self.tried = runner, tried

    def try_mutant(self, mutant):
        self.tried.append(mutant)
        return self.runner.try_mutant(mutant)


if __name__ == "__main__":
    unittest.main()

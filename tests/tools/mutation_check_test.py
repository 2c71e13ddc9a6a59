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
import time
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
            ("sibling-call", "  if (::lstat(path, &s) != 0) return;", ["  if (::stat(path, &s) != 0) return;"]),
            ("sibling-call", "  x = table.stat(path);", []),  # a method, not the system call
            ("sibling-call", "  SendMessageA(w, WM_SETFONT, f, TRUE);", ["  SendMessageW(w, WM_SETFONT, f, TRUE);"]),
            ("sibling-call", "  MessageBoxExA(w, t, c, MB_OK, 0);",
             ["  MessageBoxExW(w, t, c, MB_OK, 0);", "  MessageBoxA(w, t, c, MB_OK, 0);"]),
            ("flag-bit", "  fd = ::open(p, O_WRONLY | O_CREAT);",
             ["  fd = ::open(p, O_CREAT);", "  fd = ::open(p, O_WRONLY);",
              "  fd = ::open(p, O_WRONLY | O_CREAT | O_APPEND);", "  fd = ::open(p, O_WRONLY | O_CREAT | O_TRUNC);",
              "  fd = ::open(p, O_WRONLY | O_CREAT | O_EXCL);"]),
            ("flag-bit", "  style = WS_POPUP;",
             ["  style = WS_POPUP | WS_THICKFRAME;", "  style = WS_POPUP | WS_MAXIMIZEBOX;",
              "  style = WS_POPUP | WS_DISABLED;"]),
            ("flag-bit", "  x = a | b;", []),  # not constants
            ("move-conversion", "  slot = static_cast<int32_t>(1.0 + capacity * r);",
             ["  slot = static_cast<int32_t>(1.0) + capacity * r;"]),
            ("move-conversion", "  x = std::floor(a) * b;", ["  x = std::floor(a * b);"]),
            ("move-conversion", "  x = static_cast<int>(a);", []),
            ("remove-case", "    case WM_COMMAND:", ["    "]),
            ("remove-case", "    case Kind::kPlain: return 1;", ["    return 1;"]),
            ("extra-case", "    case WM_COMMAND:",
             ["    case WM_CLOSE: case WM_COMMAND:", "    case WM_KEYDOWN: case WM_COMMAND:",
              "    case WM_SYSCOMMAND: case WM_COMMAND:", "    case WM_ACTIVATE: case WM_COMMAND:"]),
            ("extra-case", "    case IDOK:", ["    case IDCANCEL: case IDOK:"]),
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

    def test_a_message_already_handled_is_not_added_again(self):
        text = "    case WM_COMMAND:\n    case WM_CLOSE:\n    case IDOK:\n    case IDCANCEL:\n"
        added = [m.mutated.strip() for m in mc.mutants_of_lines("ui/x.cc", text, {1, 3}, ["extra-case"])]
        self.assertEqual(added, ["case WM_KEYDOWN: case WM_COMMAND:", "case WM_SYSCOMMAND: case WM_COMMAND:",
                                 "case WM_ACTIVATE: case WM_COMMAND:"])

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
            run = new_repository(repo)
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


class ArgumentsTest(unittest.TestCase):
    def test_worker_counts_below_one_are_refused(self):
        for arguments in (["--jobs", "0"], ["--first-worker", "0"]):
            with self.subTest(arguments=arguments):
                with self.assertRaises(SystemExit) as stopped:
                    mc.main(["--list", *arguments, "core/name_table.cc"])
                self.assertEqual(stopped.exception.code, 2)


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
            outcomes = mc.run_mutants(mutants, TimeoutCapped(runner, 8), 0, results, log=lambda s: None)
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
            # Going on with a run stopped part way tries none of them.
            tried.clear()
            resumed = mc.run_mutants(mutants, Recording(runner, tried), 0, results, log=lambda s: None,
                                     retry_survivors=False)
            self.assertEqual(tried, [])
            self.assertEqual({o: len(f) for o, f in resumed.items() if f},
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


class CoverageTest(unittest.TestCase):
    """A mutant runs only the tests that reach its line."""

    def test_the_tests_that_reach_a_line_are_chosen_and_a_line_none_reaches_survives_unbuilt(self):
        coverage = mc.mutation_coverage.Coverage(
            ["core_and_cli.A.One", "core_and_cli.B.Two", "cli_writes_names_to_standard_output"],
            {"core/x.cc": {1: {0, 2}, 2: {1}}}, {"core/x.cc": {1, 2, 3}})
        runner = mc.Runner("/nowhere", mc.preset_steps("/census", jobs=2), coverage=coverage, jobs=2)
        native = runner.steps("core/x.cc")
        rows = [
            (1, [[mc.mutation_coverage.GTEST_PROGRAM, "--gtest_fail_fast", "--gtest_brief=1",
                  "--gtest_filter=A.One"],
                 ["ctest", "--preset", "native", "-j", str(mc.TESTS_AT_ONCE), "--stop-on-failure", "-R",
                  "^(cli_writes_names_to_standard_output)$"]]),
            (2, [[mc.mutation_coverage.GTEST_PROGRAM, "--gtest_fail_fast", "--gtest_brief=1",
                  "--gtest_filter=B.Two"]]),
            (3, []),             # counted, never run
            # No code gcov counts (a row of a table): the tests of its file.
            (4, [[mc.mutation_coverage.GTEST_PROGRAM, "--gtest_fail_fast", "--gtest_brief=1",
                  "--gtest_filter=A.One:B.Two"],
                 ["ctest", "--preset", "native", "-j", str(mc.TESTS_AT_ONCE), "--stop-on-failure", "-R",
                  "^(cli_writes_names_to_standard_output)$"]]),
        ]
        for line, expected in rows:
            with self.subTest(line=line):
                mutant = mc.Mutant("core/x.cc", line, "constant", "x\n", "y\n")
                self.assertEqual(runner.chosen_tests(mutant, native), expected)
        # A file gcov counts nothing in (constants of a header), or whose
        # counted lines no test runs (default member values beside an inline
        # function nobody calls): the whole suite.
        coverage.instrumented["core/z.h"] = {7}
        for path in ("core/y.h", "core/z.h"):
            with self.subTest(path=path):
                self.assertEqual(runner.chosen_tests(mc.Mutant(path, 1, "constant", "x\n", "y\n"), native),
                                 native.test)
        self.assertEqual(runner.try_mutant(mc.Mutant("core/x.cc", 3, "constant", "x\n", "y\n")), "unreached")
        runner.check_unreached = True
        self.assertEqual(runner.chosen_tests(mc.Mutant("core/x.cc", 3, "constant", "x\n", "y\n"), native),
                         native.test)
        # Without a record of the Windows build, its mutants keep its suite.
        ui = runner.steps("ui/main_dialog.cc")
        self.assertEqual(runner.chosen_tests(mc.Mutant("ui/main_dialog.cc", 1, "constant", "x\n", "y\n"), ui),
                         ui.test)

    def test_the_windows_builds_mutants_run_the_cases_and_tests_that_reach_their_line(self):
        wine = "{tree}/cmake/run-under-wine.sh"
        coverage = mc.mutation_coverage.Coverage(
            ["ostrelle_ui_tests:Layout.Fits", "ostrelle_ui_tests:Texts.Wide", "ostrelle_core_and_cli_tests:A.B",
             "gui.alt_f4_ends_with_exit_code_0", "cli_reads_a_name_set"],
            {"ui/main_dialog.cc": {1: {0, 1, 3}, 2: {3}}, "core/platform_windows.cc": {5: {2, 4}}},
            {"ui/main_dialog.cc": {1, 2, 3}, "core/platform_windows.cc": {5}},
            {"ostrelle_ui_tests": ["{tree}/build/win64-tests/tests/ui", wine, "{tree}/ui_tests.exe"],
             "ostrelle_core_and_cli_tests": ["{tree}/build/win64-tests/tests", wine, "{tree}/core_tests.exe",
                                             "--gtest_filter=-Threads.*"]})
        runner = mc.Runner("/w", mc.preset_steps("/census"), windows_coverage=coverage)
        in_folder = ["sh", "-c", 'cd "$0" && exec "$@"']
        gui = ["ctest", "--preset", "win64", "--stop-on-failure", "-R", "^(gui\\.alt_f4_ends_with_exit_code_0)$"]
        rows = [
            ("ui/main_dialog.cc", 1, [in_folder + ["/w/build/win64-tests/tests/ui", "/w/cmake/run-under-wine.sh",
                                                   "/w/ui_tests.exe", "--gtest_fail_fast",
                                                   "--gtest_filter=Layout.Fits:Texts.Wide"], gui]),
            ("ui/main_dialog.cc", 2, [gui]),
            ("ui/main_dialog.cc", 3, []),
            # No counted code on its line: its file's tests.
            ("ui/main_dialog.cc", 4, [in_folder + ["/w/build/win64-tests/tests/ui", "/w/cmake/run-under-wine.sh",
                                                   "/w/ui_tests.exe", "--gtest_fail_fast",
                                                   "--gtest_filter=Layout.Fits:Texts.Wide"], gui]),
            ("ui/other.cc", 1, runner.steps("ui/other.cc").test),
            # The chosen cases' filter comes after the test's own, and wins.
            ("core/platform_windows.cc", 5, [
                in_folder + ["/w/build/win64-tests/tests", "/w/cmake/run-under-wine.sh", "/w/core_tests.exe",
                             "--gtest_filter=-Threads.*", "--gtest_fail_fast", "--gtest_filter=A.B"],
                ["ctest", "--preset", "win64", "--stop-on-failure", "-R", "^(cli_reads_a_name_set)$"]]),
        ]
        for path, line, expected in rows:
            with self.subTest(path=path, line=line):
                mutant = mc.Mutant(path, line, "constant", "x\n", "y\n")
                self.assertEqual(runner.chosen_tests(mutant, runner.steps(path)), expected)
        # The commands go with the record.
        with tempfile.TemporaryDirectory() as work:
            coverage.save(os.path.join(work, "c.json"), "s")
            self.assertEqual(mc.mutation_coverage.Coverage.load(os.path.join(work, "c.json"), "s").commands,
                             coverage.commands)

    def test_the_quick_tests_run_before_the_slow_ones(self):
        with tempfile.TemporaryDirectory() as build:
            os.makedirs(os.path.join(build, "Testing", "Temporary"))
            with open(os.path.join(build, "Testing", "Temporary", "CTestCostData.txt"), "w") as f:
                f.write("cli_slow 3 20.5\ncli_quick 3 0.4\ncli_edge 1 2.0\n---\ncli_failed_before\n")
            seconds = mc.mutation_coverage.ctest_seconds(build)
            self.assertEqual(seconds, {"cli_slow": 20.5, "cli_quick": 0.4, "cli_edge": 2.0})
            self.assertEqual(mc.mutation_coverage.ctest_seconds(os.path.join(build, "none")), {})
        commands = mc.mutation_coverage.test_commands(
            ["cli_slow", "core_and_cli.A.B", "cli_quick", "cli_unknown", "cli_edge"], 4, seconds)
        self.assertEqual([c[-1] if c[0] == "ctest" else c[-1] for c in commands],
                         ["--gtest_filter=A.B", "^(cli_quick|cli_unknown|cli_edge)$", "^(cli_slow)$"])

    def test_a_programs_cases_are_read_from_its_listing(self):
        listing = "\n".join([
            "Running main() from gmock_main.cc",
            "MainDialogLayout.",
            "  FitsTheScreen",
            "  KeepsItsPlace",
            "Sizes/Prompt.  # TypeParam = int",
            "  Opens/0  # GetParam() = 1",
            "[ warning ] not a case",
            "  NotACaseEither",
        ])
        self.assertEqual(mc.mutation_coverage.gtest_cases(listing),
                         ["MainDialogLayout.FitsTheScreen", "MainDialogLayout.KeepsItsPlace", "Sizes/Prompt.Opens/0"])

    def test_only_the_unit_test_program_is_built_when_only_its_cases_run(self):
        coverage = mc.mutation_coverage.Coverage(
            ["core_and_cli.A.One", "cli_writes_names_to_standard_output"],
            {"core/x.cc": {1: {0}, 2: {0, 1}}}, {"core/x.cc": {1, 2}})
        with tempfile.TemporaryDirectory() as work:
            two_line_tree_with_passing_unit_tests(work)
            marker = os.path.join(work, "built")
            build = lambda what: [[sys.executable, "-c", "open(%r, 'a').write(%r)" % (marker, what + "\n")]]
            steps = {"core": mc.Steps(configure=[], build=build("all"), test=[["true"]], unit_build=build("unit"))}
            runner = mc.Runner(work, steps, log=lambda s: None, coverage=coverage)
            for line, expected in ((1, "unit"), (2, "all")):
                with self.subTest(line=line):
                    os.remove(marker) if os.path.exists(marker) else None
                    runner.try_mutant(mc.Mutant("core/x.cc", line, "constant", "ab"[line - 1] + " = %d;\n" % line,
                                                "ab"[line - 1] + " = 9;\n"))
                    with open(marker) as f:
                        # The unmutated tree is built in full once, first.
                        self.assertEqual(f.read().split()[-1], expected)

    def test_workers_take_every_processor_unless_told_fewer(self):
        rows = [(None, os.cpu_count()), ("3", 3), ("0", 1)]
        saved = os.environ.pop("OSTRELLE_MUTATION_PROCESSORS", None)
        try:
            for given, expected in rows:
                with self.subTest(given=given):
                    if given is None:
                        os.environ.pop("OSTRELLE_MUTATION_PROCESSORS", None)
                    else:
                        os.environ["OSTRELLE_MUTATION_PROCESSORS"] = given
                    self.assertEqual(mc.default_jobs(), expected)
        finally:
            os.environ.pop("OSTRELLE_MUTATION_PROCESSORS", None)
            if saved is not None:
                os.environ["OSTRELLE_MUTATION_PROCESSORS"] = saved

    def test_a_survivor_chosen_by_its_files_tests_is_tried_on_the_whole_suite(self):
        # Line 2 holds no counted code; only the whole suite's second test
        # reads what it says.
        coverage = mc.mutation_coverage.Coverage(["core_and_cli.A.One"], {"core/x.cc": {1: {0}}},
                                                 {"core/x.cc": {1}})
        with tempfile.TemporaryDirectory() as work:
            two_line_tree_with_passing_unit_tests(work)
            whole = [[sys.executable, "-c", "import sys; sys.exit('b = 2;' not in open('core/x.cc').read())"]]
            steps = {"core": mc.Steps(configure=[], build=[["true"]], test=whole, unit_build=[["true"]])}
            runner = mc.Runner(work, steps, log=lambda s: None, coverage=coverage)
            self.assertEqual(runner.try_mutant(mc.Mutant("core/x.cc", 2, "constant", "b = 2;\n", "b = 3;\n")),
                             "caught")
            self.assertEqual(runner.try_mutant(mc.Mutant("core/x.cc", 2, "constant", "b = 2;\n", "b = 2; \n")),
                             "survived")

    def test_a_records_fingerprint_follows_the_files_it_was_made_of_not_the_commits(self):
        with tempfile.TemporaryDirectory() as repo:
            run = new_repository(repo)
            for name in ("core/a.cc", "tests/tools/t.py", "docs/d.md"):
                os.makedirs(os.path.dirname(os.path.join(repo, name)), exist_ok=True)
                with open(os.path.join(repo, name), "w") as f:
                    f.write("one\n")
            state = lambda: mc.mutation_coverage.source_state(repo, mc.git)
            first = state()
            run("add", ".")
            run("commit", "-qm", "first")
            self.assertEqual(state(), first)
            rows = [("docs/d.md", False), ("tests/tools/t.py", False), ("core/a.cc", True), ("core/new.h", True)]
            for name, counts in rows:
                with self.subTest(name=name):
                    before = state()
                    with open(os.path.join(repo, name), "a") as f:
                        f.write("two\n")
                    self.assertEqual(state() != before, counts)

    def test_a_record_is_kept_for_the_tree_it_was_made_of(self):
        coverage = mc.mutation_coverage.Coverage(["t"], {"core/x.cc": {1: {0}}}, {"core/x.cc": {1, 2}})
        with tempfile.TemporaryDirectory() as work:
            saved = os.path.join(work, "coverage.json")
            coverage.save(saved, "state-1")
            self.assertIsNone(mc.mutation_coverage.Coverage.load(saved, "state-2"))
            loaded = mc.mutation_coverage.Coverage.load(saved, "state-1")
            self.assertEqual((loaded.tests_for("core/x.cc", 1), loaded.tests_for("core/x.cc", 2),
                              loaded.tests_for("core/x.cc", 3)), (["t"], [], None))


class BaselineTest(unittest.TestCase):
    def test_rows_need_a_known_reason_and_survivors_in_it_are_not_new(self):
        mutants = mc.mutants_of_lines("core/x.cc", RunTest.SOURCE, {1, 2}, ["boundary", "constant"])
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "baseline.txt")
            row = mc.baseline_rows([mutants[1]])[0].replace("REASON: WHY", "equivalent: a hint only")
            with open(path, "w") as f:
                f.write("# survivors looked at\n" + row + "\n")
            self.assertEqual(list(mc.load_baseline(path)), [mutants[1].key])
            outcomes = {name: [] for name in mc.OUTCOMES + ("not run",)}
            outcomes["survived"] = [mutants[0], mutants[1]]
            text = mc.report(outcomes, 60, mc.load_baseline(path))
            self.assertIn("1 survived are in the baseline", text)
            self.assertIn(mutants[0].diff(), text)
            self.assertNotIn(mutants[1].diff(), text)
            for bad in (mc.baseline_rows([mutants[1]])[0], row.replace("equivalent", "boring")):
                with self.subTest(row=bad):
                    with open(path, "w") as f:
                        f.write(bad + "\n")
                    with self.assertRaises(SystemExit):
                        mc.load_baseline(path)


class ParallelRunTest(unittest.TestCase):
    def test_workers_share_the_mutants_and_each_is_tried_once(self):
        mutants = mc.mutants_of_lines("core/x.cc", RunTest.SOURCE, {1, 2, 3, 4}, list(mc.OPERATORS))
        tried = []
        runners = [Fake(tried, "caught"), Fake(tried, "survived"), Fake(tried, "unreached")]
        outcomes = mc.run_mutants(mutants, runners, 0, log=lambda s: None)
        self.assertEqual(sorted(m.key for m in tried), sorted(m.key for m in mutants))
        self.assertEqual(sum(len(f) for f in outcomes.values()), len(mutants))
        for found in outcomes.values():
            self.assertEqual(found, [m for m in mutants if m in found])  # in the mutants' order


    def test_a_run_stopped_puts_every_workers_file_back_and_ends_its_tests(self):
        # A pause no other run of this test uses, to find its processes by.
        pause = "60.%d" % os.getpid()
        with tempfile.TemporaryDirectory() as work:
            script = os.path.join(work, "run.py")
            trees = [os.path.join(work, "w%d" % n) for n in (1, 2)]
            for tree in trees:
                os.makedirs(os.path.join(tree, "core"))
                with open(os.path.join(tree, "core", "x.cc"), "w") as f:
                    f.write(RunTest.SOURCE)
            with open(script, "w") as f:
                f.write("\n".join([
                    "import signal, sys",
                    "sys.path.insert(0, %r)" % os.path.dirname(mc.__file__),
                    "import mutation_check as mc",
                    "signal.signal(signal.SIGTERM, lambda *_: sys.exit('stopped'))",
                    "steps = {'core': mc.Steps(configure=[], build=[['true']], test=[['sleep', %r]])}" % pause,
                    "runners = [mc.Runner(tree, steps, log=lambda s: None) for tree in %r]" % trees,
                    "for r in runners: r.built.add(id(steps['core'])); r.test_timeout[id(steps['core'])] = 600",
                    "mutants = mc.mutants_of_lines('core/x.cc', open(%r).read(), {1, 3}, ['boundary', 'plus-minus-one'])"
                    % os.path.join(trees[0], "core", "x.cc"),
                    "mc.run_mutants(mutants, runners, 0, log=lambda s: None)",
                ]))
            run = subprocess.Popen([sys.executable, script], stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 20
            changed = lambda: [t for t in trees if read(os.path.join(t, "core", "x.cc")) != RunTest.SOURCE]
            while len(changed()) < 2:
                self.assertLess(time.monotonic(), deadline, "both workers never tried a mutant")
                time.sleep(0.05)
            run.terminate()
            self.assertNotEqual(run.wait(timeout=60), 0)
            self.assertEqual(changed(), [])
            left = subprocess.run(["pgrep", "-f", "^sleep %s$" % re.escape(pause)], capture_output=True,
                                  text=True).stdout.split()
            self.assertEqual([p for p in left if os.getpgid(int(p)) != os.getpgid(0)], [],
                             "a worker's test still runs")


def new_repository(repo):
    """Makes `repo` an empty git repository; returns a function that runs
    git in it."""
    def run(*arguments):
        subprocess.run(["git", "-C", repo, *arguments], check=True, capture_output=True)
    run("init", "-q")
    run("config", "user.email", "t@example.invalid")
    run("config", "user.name", "t")
    return run


def two_line_tree_with_passing_unit_tests(work):
    """core/x.cc of two lines, and a unit-test program that passes."""
    os.makedirs(os.path.join(work, "core"))
    with open(os.path.join(work, "core", "x.cc"), "w") as f:
        f.write("a = 1;\nb = 2;\n")
    program = os.path.join(work, mc.mutation_coverage.GTEST_PROGRAM)
    os.makedirs(os.path.dirname(program))
    with open(program, "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(program, 0o755)


def read(path):
    with open(path) as f:
        return f.read()


class Fake:
    def __init__(self, tried, outcome):
        self.tried, self.outcome = tried, outcome

    def try_mutant(self, mutant):
        self.tried.append(mutant)
        time.sleep(0.01)
        return self.outcome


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

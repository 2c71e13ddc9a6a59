"""Which tests reach each line, for tools/mutation_check.py.

The native tree is built once with gcov's instrumentation (--coverage, -O0:
with any optimisation gcov counts lines that ran as not run, such as the
return of a small inline function)
in a worktree of its own, and each CTest test (natively, every GoogleTest
case is one) is run alone with its counters written under a folder of its
own (GCOV_PREFIX), then read with gcov. A mutant's line is then either
reached by some tests, which alone are run for it; reached by none, so that
the mutant survives without a build; or not instrumented at all (a
declaration, a constant, a line the compiler folded away), when its folder's
whole suite runs as before.

A process that ends by a signal or _exit writes no counters, so a line that
only such a process runs looks unreached; --check-unreached runs the whole
suite on those.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess

# Tests whose coverage says nothing a GoogleTest case does not: it runs the
# other cases again to see that they start no thread.
NOT_RECORDED = re.compile(r"\.unlabelled_cases_start_no_thread$")
# The GoogleTest program that runs in one process for the cases chosen.
GTEST_PREFIX = "core_and_cli."
GTEST_TARGET = "ostrelle_core_and_cli_tests"
GTEST_PROGRAM = "build/native/tests/" + GTEST_TARGET
# Seconds a test may run while its coverage is recorded (those with a
# timeout of their own keep it). Unoptimised, the --unique run under a
# memory limit takes far longer; the lines it alone would reach then look
# unreached (see --check-unreached).
RECORD_TIMEOUT = 300


# What the native tests, their build and the record itself are made of; the
# Windows program's tests and the tool's own are not among them.
RECORDED_FROM = ("core", "cli", "tests", "cmake", "CMakeLists.txt", "CMakePresets.json", ":!tests/ui", ":!tests/tools",
                 "tools/mutation_coverage.py")


# The Windows build's tests are recorded from the whole tree (they test the
# core, the CLI and the Windows program alike) and the record's own code.
WINDOWS_RECORDED_FROM = ("core", "cli", "ui", "tests", "cmake", "CMakeLists.txt", "CMakePresets.json", ":!tests/tools",
                         "tools/mutation_coverage.py", "tools/coverage_counters_writer_windows.cc")
# Its GoogleTest programs: each is one CTest test under Wine (or two, the
# cases that start threads apart), recorded case by case
# ("test:Suite.Case") and run for a mutant with only the cases that reach
# its line, by the test's own command with a filter after its own (the last
# --gtest_filter given is the one GoogleTest takes).
WINDOWS_GTEST_PROGRAMS = ("ostrelle_core_and_cli_tests.exe", "ostrelle_ui_tests.exe")
# Tests that share one display session (the GUI fixture) and so cannot be
# recorded side by side, each by a CTest run of its own.
WINDOWS_SERIAL = re.compile(r"^(gui|ui)\.")


def source_state(repo, git, recorded_from=RECORDED_FROM):
    """A fingerprint of the sources and tests a record is made of, as they
    stand in the worktree, uncommitted work included: the same files give
    the same fingerprint whether or not they have been committed."""
    digest = hashlib.sha1()
    listed = git(repo, "ls-files", "-co", "--exclude-standard", "--", *recorded_from).splitlines()
    for path in sorted(set(listed)):
        full = os.path.join(repo, path)
        if os.path.isfile(full):
            digest.update(path.encode("utf-8", "surrogateescape") + b"\0")
            with open(full, "rb") as f:
                digest.update(hashlib.sha1(f.read()).digest())
    return digest.hexdigest()


class Coverage:
    def __init__(self, tests, reached, instrumented, commands=None):
        self.tests = tests                  # CTest names
        self.reached = reached              # {path: {line: set(test index)}}
        self.instrumented = instrumented    # {path: set(line)}
        # {CTest name: [working folder, command...]} of the GoogleTest
        # programs recorded case by case, with "{tree}" for the tree.
        self.commands = commands or {}

    def tests_for(self, path, line):
        """The names of the tests that run `line` of `path`; [] when none
        does; None when the line holds no code gcov counts."""
        if line not in self.instrumented.get(path, ()):
            return None
        return [self.tests[i] for i in sorted(self.reached.get(path, {}).get(line, ()))]

    def tests_for_file(self, path):
        """The names of the tests that run any line of `path`; None when
        gcov counts no line of it."""
        if path not in self.instrumented:
            return None
        return [self.tests[i] for i in sorted(set().union(*self.reached.get(path, {}).values()))]

    def save(self, target, state):
        data = {"state": state, "tests": self.tests,
                "reached": {p: {str(n): sorted(t) for n, t in lines.items()} for p, lines in self.reached.items()},
                "instrumented": {p: sorted(lines) for p, lines in self.instrumented.items()},
                "commands": self.commands}
        with open(target, "w", encoding="utf-8") as f:
            json.dump(data, f)

    @staticmethod
    def load(source, state):
        if not os.path.exists(source):
            return None
        with open(source, encoding="utf-8") as f:
            data = json.load(f)
        if data.get("state") != state:
            return None
        return Coverage(data["tests"],
                        {p: {int(n): set(t) for n, t in lines.items()} for p, lines in data["reached"].items()},
                        {p: set(lines) for p, lines in data["instrumented"].items()}, data.get("commands"))


# Tests that took longer than this (CTest's record of its last run) run
# after the quicker ones, so that a mutant one of those catches ends sooner.
QUICK_SECONDS = 2.0


def test_commands(tests, jobs, seconds=None):
    """Commands that run the named native tests: the GoogleTest cases in one
    process, stopping at the first failure, then any other tests through
    CTest, the quick ones (by `seconds`, {name: seconds}) first."""
    cases = [t[len(GTEST_PREFIX):] for t in tests if t.startswith(GTEST_PREFIX)]
    others = [t for t in tests if not t.startswith(GTEST_PREFIX)]
    commands = []
    if cases:
        commands.append([GTEST_PROGRAM, "--gtest_fail_fast", "--gtest_brief=1",
                         "--gtest_filter=" + ":".join(cases)])
    seconds = seconds or {}
    quick = [t for t in others if seconds.get(t, 0) <= QUICK_SECONDS]
    slow = [t for t in others if seconds.get(t, 0) > QUICK_SECONDS]
    for group in (quick, slow):
        if group:
            commands.append(["ctest", "--preset", "native", "-j", str(jobs), "--stop-on-failure",
                             "-R", "^(" + "|".join(re.escape(t) for t in group) + ")$"])
    return commands


def ctest_seconds(build):
    """{test name: seconds} from CTest's record of the last runs in `build`
    (Testing/Temporary/CTestCostData.txt: name, runs, seconds); {} when
    there is none."""
    seconds = {}
    try:
        with open(os.path.join(build, "Testing", "Temporary", "CTestCostData.txt"), encoding="utf-8") as f:
            for row in f:
                fields = row.split()
                if row.startswith("---"):
                    break
                if len(fields) == 3:
                    seconds[fields[0]] = float(fields[2])
    except (OSError, ValueError):
        return {}
    return seconds


def windows_test_commands(tests, programs, tree):
    """Commands that run the named tests of the win64 suite in `tree`: each
    GoogleTest program with only its chosen cases, stopping at the first
    failure, then the other tests through CTest."""
    commands = []
    for name, (folder, *command) in programs.items():
        cases = [t[len(name) + 1:] for t in tests if t.startswith(name + ":")]
        if cases:
            commands.append(["sh", "-c", 'cd "$0" && exec "$@"', folder.replace("{tree}", tree),
                             *(part.replace("{tree}", tree) for part in command),
                             "--gtest_fail_fast", "--gtest_filter=" + ":".join(cases)])
    others = [t for t in tests if t.split(":")[0] not in programs]
    if others:
        commands.append(["ctest", "--preset", "win64", "--stop-on-failure",
                         "-R", "^(" + "|".join(re.escape(t) for t in others) + ")$"])
    return commands


def gtest_cases(listing):
    """Suite.Case names from a GoogleTest program's --gtest_list_tests."""
    cases, suite = [], None
    for row in listing.splitlines():
        row = row.split("  #")[0].rstrip()
        if re.match(r"^[A-Za-z_][\w/]*\.$", row):
            suite = row
        elif suite and re.match(r"^  [A-Za-z_][\w/]*$", row):
            cases.append(suite + row.strip())
        else:
            suite = None
    return cases


def record_windows(tree, census_dir, jobs, log, run):
    """Builds the win64 trees of `tree` with coverage and runs each test of
    the win64 suite alone under Wine (each GoogleTest case alone); returns
    its Coverage. Wine maps drive Z: to the root, so the counters' folder is
    given as Z: and the program writes its counters where Linux reads them."""
    # The programs that end through ExitProcess write their counters first
    # (core/port/coverage_counters.h), and every program writes them now and
    # then, for those that the tests end by ending their process.
    writer = os.path.join(tree, "build", "coverage_counters_writer_windows.o")
    os.makedirs(os.path.dirname(writer), exist_ok=True)
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "coverage_counters_writer_windows.cc")
    if run(["x86_64-w64-mingw32-g++-win32", "-O1", "-c", source, "-o", writer], tree) != 0:
        raise SystemExit("mutation check: could not build " + source)
    instrument = ["-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS=--coverage -O0 -DOSTRELLE_COVERAGE_COUNTERS",
                  "-DCMAKE_C_FLAGS=--coverage -O0", "-DCMAKE_EXE_LINKER_FLAGS=--coverage " + writer]
    steps = [["cmake", "--preset", "win64", *instrument],
             ["cmake", "--preset", "win64-tests", "-DOSTRELLE_CENSUS_DIR=" + census_dir, *instrument],
             ["cmake", "--build", "--preset", "win64", "-j", str(jobs)],
             ["cmake", "--build", "--preset", "win64-tests", "-j", str(jobs)]]
    for command in steps:
        if run(command, tree) != 0:
            raise SystemExit("mutation check: the Windows coverage build failed: " + " ".join(command))
    build = os.path.join(tree, "build", "win64-tests")
    listing = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                                        check=True, capture_output=True, text=True).stdout)
    tests, programs = [], {}
    for test in listing["tests"]:
        name, command = test["name"], test.get("command", [])
        folder = next((p["value"] for p in test.get("properties", []) if p["name"] == "WORKING_DIRECTORY"), build)
        if len(command) > 1 and os.path.basename(command[1]) in WINDOWS_GTEST_PROGRAMS:
            # After the test's own filter, so that only its cases are listed.
            shown = subprocess.run([*command, "--gtest_list_tests"], cwd=folder, capture_output=True,
                                   text=True).stdout
            programs[name] = [part.replace(tree, "{tree}") for part in [folder, *command]]
            tests += [name + ":" + case for case in gtest_cases(shown)]
        else:
            tests.append(name)
    counters = os.path.join(build, "per-test")
    shutil.rmtree(counters, ignore_errors=True)
    log("coverage: running %d Windows tests and cases one at a time under Wine" % len(tests))

    def one(index):
        prefix = os.path.join(counters, str(index))
        env = dict(os.environ, GCOV_PREFIX="Z:" + prefix, GCOV_PREFIX_STRIP="0")
        name, _, case = tests[index].partition(":")
        if case:
            folder, *command = (part.replace("{tree}", tree) for part in programs[name])
            try:
                subprocess.run([*command, "--gtest_filter=" + case], cwd=folder, env=env, timeout=RECORD_TIMEOUT,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            except subprocess.TimeoutExpired:
                pass  # what it reached before it was stopped is lost, as for any test cut off
        else:
            subprocess.run(["ctest", "--test-dir", build, "--timeout", str(RECORD_TIMEOUT),
                            "-R", "^" + re.escape(name) + "$"],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # gcov's output is read in processes of their own: parsed in this
        # one, under its one interpreter lock, it took longer than the tests.
        return index, parsers.submit(read_counters, prefix, tree).result()

    serial = [i for i, t in enumerate(tests) if WINDOWS_SERIAL.search(t)]
    parallel = [i for i in range(len(tests)) if i not in set(serial)]
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as parsers, \
            concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        side_by_side = pool.map(one, parallel)
        one_by_one = [one(i) for i in serial]
        return coverage_of(tests, list(side_by_side) + one_by_one, counters, programs)


def coverage_of(tests, results, counters, commands=None):
    reached, instrumented = {}, {}
    for index, lines in results:
        for path, counts in lines.items():
            instrumented.setdefault(path, set()).update(counts)
            for number, count in counts.items():
                if count:
                    reached.setdefault(path, {}).setdefault(number, set()).add(index)
    shutil.rmtree(counters, ignore_errors=True)
    return Coverage(tests, reached, instrumented, commands)


def record(tree, build, census_dir, jobs, log, run):
    """Builds `tree` with coverage into `build` and runs each test alone;
    returns its Coverage. `run(command, cwd)` gives an exit code."""
    configure = ["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=Debug",
                 "-DCMAKE_CXX_FLAGS=--coverage -O0", "-DCMAKE_EXE_LINKER_FLAGS=--coverage",
                 "-DCMAKE_SHARED_LINKER_FLAGS=--coverage", "-DOSTRELLE_BUILD_BENCHMARKS=OFF",
                 "-DOSTRELLE_CENSUS_DIR=" + census_dir]
    for command in (configure, ["cmake", "--build", build, "-j", str(jobs)]):
        if run(command, tree) != 0:
            raise SystemExit("mutation check: the coverage build failed: " + " ".join(command))
    listing = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                                        check=True, capture_output=True, text=True).stdout)
    tests = [t["name"] for t in listing["tests"] if not NOT_RECORDED.search(t["name"])]
    counters = os.path.join(build, "per-test")
    shutil.rmtree(counters, ignore_errors=True)
    log("coverage: running %d tests one at a time, %d at once" % (len(tests), jobs))

    def one(index):
        prefix = os.path.join(counters, str(index))
        env = dict(os.environ, GCOV_PREFIX=prefix, GCOV_PREFIX_STRIP="0")
        subprocess.run(["ctest", "--test-dir", build, "--timeout", str(RECORD_TIMEOUT),
                        "-R", "^" + re.escape(tests[index]) + "$"],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # gcov's output is read in processes of their own: parsed in this
        # one, under its one interpreter lock, it took longer than the tests.
        return index, parsers.submit(read_counters, prefix, tree).result()

    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as parsers, \
            concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return coverage_of(tests, list(pool.map(one, range(len(tests)))), counters)


def read_counters(prefix, tree):
    """{path in the tree: {line: count}} from the counters one test left
    under `prefix`, for the files of core/, cli/ and ui/."""
    data_files = []
    for folder, _, files in os.walk(prefix):
        for name in files:
            if name.endswith(".gcda"):
                data = os.path.join(folder, name)
                notes = data[len(prefix):][:-len(".gcda")] + ".gcno"
                if os.path.exists(notes):
                    link = data[:-len(".gcda")] + ".gcno"
                    if not os.path.exists(link):
                        os.symlink(notes, link)
                    data_files.append(data)
    found = {}
    if not data_files:
        return found
    for folder in sorted({os.path.dirname(d) for d in data_files}):
        names = [d for d in data_files if os.path.dirname(d) == folder]
        out = subprocess.run(["gcov", "--json-format", "--stdout", *names], cwd=folder,
                             capture_output=True, text=True).stdout
        for document in json_documents(out):
            for entry in document.get("files", []):
                path = os.path.relpath(os.path.realpath(os.path.join(document.get("current_working_directory", folder),
                                                                     entry["file"])), os.path.realpath(tree))
                if path.split("/")[0] not in ("core", "cli", "ui"):
                    continue
                lines = found.setdefault(path, {})
                for line in entry.get("lines", []):
                    lines[line["line_number"]] = lines.get(line["line_number"], 0) + line["count"]
    return found


def json_documents(text):
    decoder, index, documents = json.JSONDecoder(), 0, []
    while True:
        while index < len(text) and text[index].isspace():
            index += 1
        if index >= len(text):
            return documents
        document, index = decoder.raw_decode(text, index)
        documents.append(document)

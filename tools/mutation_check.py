#!/usr/bin/env python3
"""Plants small faults in the program's code, one at a time, and reports the
ones that no test notices.

A mutant is one small change to one line of core/, cli/ or ui/: a comparison
moved across its boundary, && and || swapped, a + 1 turned into - 1, a
constant changed, a condition negated, a check or call statement removed, a
flag flipped, two arguments swapped. Each mutant is written into a scratch
worktree of the repository (build/mutation/worktree), built incrementally
with the preset that compiles its file, and checked with the matching tests:
the whole native suite for core/ and cli/; for ui/, the Windows program's
unit tests and its ui. and gui. tests under Wine. Then the file is put
back. A mutant that every test passes has survived: the suite would not
notice that fault.

Usage:
  tools/mutation_check.py                      # lines changed since the last tag (or the last 10 commits)
  tools/mutation_check.py --base main~3        # lines changed since a commit, uncommitted work included
  tools/mutation_check.py core/name_table.cc   # every line of the files or folders given
  tools/mutation_check.py --list ...           # only show the mutants
Options: --budget MINUTES, --results FILE (resume a run; survivors are tried
again), --report FILE (survivors with their diffs, as Markdown), --operators,
--seed and --sample N (a repeatable sample of N mutants).
"""
import argparse
import dataclasses
import hashlib
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

SOURCE_FOLDERS = ("core", "cli", "ui", "library", "python")
SOURCE_SUFFIXES = (".cc", ".h")
DEFAULT_COMMIT_COUNT = 10

# Lines that cannot change what the program does, or that a test is not meant
# to pin: compile-time and debug checks.
SKIPPED_LINE = re.compile(r"\b(static_assert|assert|DCHECK\w*|OutputDebugString\w*)\s*\(")


# ---------------------------------------------------------------------------
# Reading source text


def code_mask(text):
    """Returns `text` with comments blanked out and the contents of string
    and character literals replaced by underscores, so that a pattern can be
    matched on code alone; every character keeps its position."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out[i] = " "
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            for j in range(i, end):
                if text[j] != "\n":
                    out[j] = " "
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            for j in range(open_paren + 1, end - len(delimiter) - 2):
                if text[j] != "\n":
                    out[j] = "_"
            i = end
        elif c in "\"'":
            # A ' between digits separates digit groups (1'000).
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                if text[j] == "\\":
                    out[j] = "_"
                    j += 1
                out[j] = "_"
                j += 1
            i = j + 1
        else:
            i += 1
    return "".join(out)


def matching_paren(code, open_index):
    """Index of the parenthesis that closes the one at `open_index`, or -1
    when it does not close on this line."""
    depth = 0
    for i in range(open_index, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


# ---------------------------------------------------------------------------
# The operators: each takes a line and its code mask and yields
# (column, length, replacement) edits.


def boundary(code):
    for m in re.finditer(r"(?<= )(<=|>=|<|>)(?= )", code):
        flipped = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}[m.group(1)]
        yield m.start(), len(m.group(1)), flipped


def equality(code):
    for m in re.finditer(r"(?<= )(==|!=)(?= )", code):
        yield m.start(), 2, "!=" if m.group(1) == "==" else "=="


def logic(code):
    for m in re.finditer(r"(?<= )(&&|\|\|)(?= )", code):
        yield m.start(), 2, "||" if m.group(1) == "&&" else "&&"


def plus_minus_one(code):
    for m in re.finditer(r"(?<=[\w)\]] )([+-]) 1(?![\w.'])", code):
        yield m.start(), 1, "-" if m.group(1) == "+" else "+"
    for m in re.finditer(r"\b(\w+)(\+\+|--)(?=[;)\]])", code):
        if m.group(1)[0].isdigit():
            continue
        yield m.start(2), 2, "--" if m.group(2) == "++" else "++"


DECLARATION = re.compile(r"^\s*(static\s+|constexpr\s+|const\s+|alignas\(\w+\)\s+)*[\w:<>]+[\s*&]+\w+\[")


def index_shift(code):
    if DECLARATION.search(code):
        return
    for m in re.finditer(r"(?<=[\w)\]])\[([A-Za-z_]\w*)\]", code):
        yield m.start(1), len(m.group(1)), m.group(1) + " + 1"


def constant(code):
    # A buffer's size only moves its end: a larger one changes nothing, and
    # a smaller one is the compiler's or the sanitizers' to find.
    sizes = [range(m.start(1), m.end(1)) for m in re.finditer(r"\w\[([^\]]*)\]", code)] if DECLARATION.search(code) else []
    for m in re.finditer(r"(?<![\w.'])(0[xX][0-9a-fA-F']+|\d[\d']*)([uUlL]*)(?![\w.'])", code):
        if any(m.start() in size for size in sizes):
            continue
        if m.group(1) == "1" and re.search(r"[\w)\]] [+-] $", code[:m.start()]):
            continue  # plus-minus-one has this one
        digits = m.group(1).replace("'", "")
        value = int(digits, 16 if digits[:2].lower() == "0x" else 10)
        if digits[:2].lower() == "0x":
            changed = hex(value + 1)
        else:
            changed = str({0: 1, 1: 0}.get(value, value + 1))
        yield m.start(1), len(m.group(1)), changed


def negate(code):
    for m in re.finditer(r"\b(if|while)\s*\(", code):
        open_index = m.end() - 1
        close_index = matching_paren(code, open_index)
        if close_index < 0:
            continue
        condition = code[open_index + 1:close_index]
        if not re.search(r"&&|\|\|", condition) and len(re.findall(r" (==|!=) ", condition)) == 1:
            continue  # equality has this one
        # The condition's own text is put in by the caller: the mask hides its strings.
        yield open_index + 1, close_index - open_index - 1, None


CALL_STATEMENT = re.compile(r"^\s*(?!return\b|delete\b|throw\b)[A-Za-z_][\w:.>\-\[\]]*(<[\w:, ]*>)?\s*\(.*\)\s*;\s*$")
CHECK_STATEMENT = re.compile(r"^\s*if\s*\(.*\)\s*(return\b.*|continue|break)\s*;\s*$")


def remove_statement(code):
    if CALL_STATEMENT.match(code) or CHECK_STATEMENT.match(code):
        yield 0, len(code.rstrip()), ""


def flag(code):
    for m in re.finditer(r"\b(true|false|TRUE|FALSE)\b", code):
        yield m.start(), len(m.group(1)), {"true": "false", "false": "true",
                                          "TRUE": "FALSE", "FALSE": "TRUE"}[m.group(1)]


SIMPLE_ARGUMENT = re.compile(r"^\s*([A-Za-z_][\w.]*|\d+)\s*$")
KEYWORDS = {"nullptr", "true", "false", "this", "NULL", "TRUE", "FALSE"}
COMMUTATIVE = {"min", "max", "swap"}  # swapping their arguments changes nothing


def swap_arguments(code):
    for m in re.finditer(r"\b([A-Za-z_]\w*)\s*\(", code):
        if m.group(1) in COMMUTATIVE:
            continue
        open_index = m.end() - 1
        close_index = matching_paren(code, open_index)
        if close_index < 0:
            continue
        arguments = code[open_index + 1:close_index].split(",")
        if len(arguments) < 2 or not all(SIMPLE_ARGUMENT.match(a) for a in arguments):
            continue
        for first, second in zip(arguments, arguments[1:]):
            a, b = first.strip(), second.strip()
            if a != b and a[0].isdigit() == b[0].isdigit() and not {a, b} & KEYWORDS:
                start = open_index + 1 + code[open_index + 1:].index(first + "," + second)
                yield start, len(first) + 1 + len(second), first.replace(a, b) + "," + second.replace(b, a)
                return  # one swap a call is enough


OPERATORS = {
    "boundary": boundary,
    "equality": equality,
    "logic": logic,
    "plus-minus-one": plus_minus_one,
    "index-shift": index_shift,
    "constant": constant,
    "negate": negate,
    "remove-statement": remove_statement,
    "flag": flag,
    "swap-arguments": swap_arguments,
}


@dataclasses.dataclass
class Mutant:
    path: str
    line: int  # 1-based
    operator: str
    original: str
    mutated: str

    @property
    def key(self):
        text = "\0".join((self.path, self.operator, self.original, self.mutated))
        return hashlib.sha1(text.encode("utf-8", "surrogateescape")).hexdigest()[:16]

    def diff(self):
        return "%s:%d [%s]\n-%s\n+%s" % (self.path, self.line, self.operator,
                                         self.original.rstrip("\r\n"), self.mutated.rstrip("\r\n"))


def mutants_of_lines(path, text, lines, operators):
    """Every mutant the operators make on the given 1-based `lines` of a file."""
    source_lines = text.splitlines(keepends=True)
    code_lines = code_mask(text).splitlines(keepends=True)
    found = []
    for number in sorted(lines):
        if number < 1 or number > len(source_lines):
            continue
        line, code = source_lines[number - 1], code_lines[number - 1]
        if not code.strip() or code.lstrip().startswith("#") or SKIPPED_LINE.search(code):
            continue
        for name in operators:
            for column, length, replacement in OPERATORS[name](code.rstrip("\n")):
                if replacement is None:
                    replacement = "!(" + line[column:column + length] + ")"
                mutated = line[:column] + replacement + line[column + length:]
                if mutated != line:
                    found.append(Mutant(path, number, name, line, mutated))
    return found


# ---------------------------------------------------------------------------
# Which lines to mutate


def git(repo, *arguments):
    return subprocess.run(["git", "-C", repo, *arguments], check=True, capture_output=True,
                          text=True, errors="surrogateescape").stdout


def is_source(path):
    return path.split("/")[0] in SOURCE_FOLDERS and path.endswith(SOURCE_SUFFIXES)


def changed_lines(diff_text):
    """Maps each file a unified diff (with -U0) changes to its added or
    changed line numbers in the new version."""
    lines, path = {}, None
    for row in diff_text.splitlines():
        if row.startswith("+++ "):
            path = None if row == "+++ /dev/null" else row[6:] if row.startswith("+++ b/") else row[4:]
        elif row.startswith("@@") and path:
            m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", row)
            first, count = int(m.group(1)), int(m.group(2) if m.group(2) is not None else 1)
            lines.setdefault(path, set()).update(range(first, first + count))
    return {p: numbers for p, numbers in lines.items() if is_source(p) and numbers}


def default_base(repo):
    tag = subprocess.run(["git", "-C", repo, "describe", "--tags", "--abbrev=0"],
                         capture_output=True, text=True)
    if tag.returncode == 0:
        return tag.stdout.strip()
    count = int(git(repo, "rev-list", "--count", "HEAD"))
    return "HEAD~%d" % min(DEFAULT_COMMIT_COUNT, count - 1) if count > 1 else "HEAD"


def lines_to_mutate(repo, base, paths):
    if paths:
        chosen = {}
        for listed in git(repo, "ls-files", "-co", "--exclude-standard", "--", *paths).splitlines():
            if is_source(listed):
                with open(os.path.join(repo, listed), encoding="utf-8", errors="surrogateescape") as f:
                    chosen[listed] = set(range(1, len(f.read().splitlines()) + 1))
        return chosen
    return changed_lines(git(repo, "diff", "-U0", "--no-color", "--no-renames", base, "--", *SOURCE_FOLDERS))


# ---------------------------------------------------------------------------
# Building and testing one mutant


@dataclasses.dataclass
class Steps:
    """How the files of one folder are built and checked."""
    configure: list
    build: list
    test: list  # commands run in turn; the first to fail catches the mutant


# Files of core/ and cli/ that only the Windows build compiles: a native
# build would never see their mutants.
WINDOWS_ONLY = "windows-only"
WINDOWS_ONLY_FILE = re.compile(r"^(core|cli)/.*_windows\.(cc|h)$")


# The Windows program's tests in the win64 suite: its unit test program,
# which comes first and fails fastest, and the ui. and gui. runs.
UI_TESTS = r"^(ostrelle_ui_tests|ui\..+|gui\..+)$"


def preset_steps(census_dir):
    census = "-DOSTRELLE_CENSUS_DIR=" + census_dir
    native = Steps(
        # The C++ library's bounds checks, as in the sanitizer builds: an
        # index one past a string's end reads its terminator, which no
        # native test would otherwise notice.
        configure=[["cmake", "--preset", "native", census, "-DOSTRELLE_BUILD_BENCHMARKS=OFF",
                    "-DOSTRELLE_LIBRARY_ASSERTIONS=ON"]],
        build=[["cmake", "--build", "--preset", "native", "-j", str(len(os.sched_getaffinity(0)))]],
        # The unit tests in one process first: most mutants fail there, in
        # a fraction of the time that a process a case takes.
        test=[["build/native/tests/ostrelle_core_and_cli_tests", "--gtest_fail_fast", "--gtest_brief=1"],
              ["ctest", "--preset", "native", "-j", str(len(os.sched_getaffinity(0))), "--stop-on-failure"]])
    windows_configure = [["cmake", "--preset", "win64"], ["cmake", "--preset", "win64-tests", census]]
    windows_build = [["cmake", "--build", "--preset", p, "-j", str(len(os.sched_getaffinity(0)))] for p in ("win64", "win64-tests")]
    ui = Steps(configure=windows_configure, build=windows_build,
               test=[["ctest", "--preset", "win64", "-R", UI_TESTS, "--stop-on-failure"]])
    # The core's and the CLI's Windows-only files: every test of the Windows build.
    windows = Steps(configure=windows_configure, build=windows_build,
                    test=[["ctest", "--preset", "win64", "--stop-on-failure"]])
    return {"core": native, "cli": native, "library": native, "python": native, "ui": ui,
            WINDOWS_ONLY: windows}


def run_quietly(command, cwd, timeout):
    """Runs a command in its own process group; returns its exit code, or
    None when it ran past `timeout` seconds and was stopped."""
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        return None
    except BaseException:
        # Stopped from outside: the build or tests must not go on alone.
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        raise


class Workspace:
    """The scratch worktree the mutants are built in, kept between runs so
    that each build is incremental."""

    def __init__(self, repo, folder):
        self.repo, self.folder = repo, folder

    def prepare(self):
        head = git(self.repo, "rev-parse", "HEAD").strip()
        if not os.path.isdir(os.path.join(self.folder, ".git")) and not os.path.isfile(os.path.join(self.folder, ".git")):
            os.makedirs(os.path.dirname(self.folder), exist_ok=True)
            git(self.repo, "worktree", "prune")
            git(self.repo, "worktree", "add", "--detach", self.folder, head)
        else:
            git(self.folder, "checkout", "--detach", "--force", head)
        # Uncommitted work is part of what is checked; files are copied only
        # when they differ, so that the build stays incremental.
        for path in git(self.repo, "ls-files", "-mo", "--exclude-standard").splitlines():
            source, target = os.path.join(self.repo, path), os.path.join(self.folder, path)
            if os.path.isfile(source) and not same_content(source, target):
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copy2(source, target)
        for path in git(self.repo, "ls-files", "-d").splitlines():
            if os.path.exists(os.path.join(self.folder, path)):
                os.remove(os.path.join(self.folder, path))


def same_content(a, b):
    if not os.path.isfile(b) or os.path.getsize(a) != os.path.getsize(b):
        return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


class Runner:
    def __init__(self, workdir, steps_by_folder, log=print):
        self.workdir, self.steps_by_folder, self.log = workdir, steps_by_folder, log
        self.test_timeout = {}
        self.configured = set()

    def steps(self, path):
        if WINDOWS_ONLY_FILE.search(path) and WINDOWS_ONLY in self.steps_by_folder:
            return self.steps_by_folder[WINDOWS_ONLY]
        return self.steps_by_folder[path.split("/")[0]]

    def run_all(self, commands, timeout=None):
        """Exit code of the first command that fails (None when one ran past
        `timeout`), or 0."""
        deadline = None if timeout is None else time.monotonic() + timeout
        for command in commands:
            left = None if deadline is None else max(1, deadline - time.monotonic())
            code = run_quietly(command, self.workdir, left)
            if code != 0:
                return code
        return 0

    def baseline(self, steps):
        """Builds the unmutated tree and times its tests: the suite must pass
        before a mutant can say anything."""
        if id(steps) in self.test_timeout:
            return
        for command in steps.configure:
            if run_quietly(command, self.workdir, None) != 0:
                raise SystemExit("mutation check: could not configure: " + " ".join(command))
        if self.run_all(steps.build) != 0:
            raise SystemExit("mutation check: the unmutated tree does not build: " + " ".join(steps.build[0]))
        started = time.monotonic()
        code = self.run_all(steps.test)
        elapsed = time.monotonic() - started
        if code != 0:
            raise SystemExit("mutation check: the tests fail without any mutant: " +
                             "; ".join(" ".join(c) for c in steps.test))
        # Generous, so that only a mutant that loops or hangs is cut off.
        self.test_timeout[id(steps)] = 3 * elapsed + 30
        self.log("baseline: %s passes in %.0f s" % ("; ".join(" ".join(c) for c in steps.test), elapsed))

    def try_mutant(self, mutant):
        steps = self.steps(mutant.path)
        self.baseline(steps)
        path = os.path.join(self.workdir, mutant.path)
        with open(path, encoding="utf-8", errors="surrogateescape", newline="") as f:
            original = f.read()
        lines = original.splitlines(keepends=True)
        if lines[mutant.line - 1] != mutant.original:
            return "stale"
        lines[mutant.line - 1] = mutant.mutated
        try:
            write_text(path, "".join(lines))
            code = self.run_all(steps.build, timeout=self.test_timeout[id(steps)] + 600)
            if code is None:
                return "timed out"
            if code != 0:
                return "did not build"
            code = self.run_all(steps.test, self.test_timeout[id(steps)])
            return "timed out" if code is None else "survived" if code == 0 else "caught"
        finally:
            write_text(path, original)


def write_text(path, text):
    with open(path, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
        f.write(text)


# ---------------------------------------------------------------------------
# A run


OUTCOMES = ("caught", "survived", "did not build", "timed out", "stale")


def load_results(path):
    results = {}
    if path and os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for row in f:
                if row.strip():
                    entry = json.loads(row)
                    results[entry["key"]] = entry
    return results


def survivors_only(mutants, results_path):
    """The mutants that survived when `results_path` recorded them."""
    survived = {k for k, e in load_results(results_path).items() if e["outcome"] == "survived"}
    return [m for m in mutants if m.key in survived]


def run_mutants(mutants, runner, budget_seconds, results_path=None, log=print):
    """Tries each mutant not already settled in `results_path` (a survivor is
    tried again, since tests may have come since). Returns {outcome: [mutant]}
    with "not run" for those the time budget left out."""
    previous = load_results(results_path)
    outcomes = {name: [] for name in OUTCOMES + ("not run",)}
    deadline = time.monotonic() + budget_seconds if budget_seconds else None
    for index, mutant in enumerate(mutants, 1):
        earlier = previous.get(mutant.key)
        if earlier and earlier["outcome"] != "survived":
            outcomes[earlier["outcome"]].append(mutant)
            continue
        if deadline and time.monotonic() >= deadline:
            outcomes["not run"].append(mutant)
            continue
        started = time.monotonic()
        outcome = runner.try_mutant(mutant)
        seconds = round(time.monotonic() - started, 1)
        outcomes[outcome].append(mutant)
        log("[%d/%d] %-13s %s:%d %s (%.0f s)" % (index, len(mutants), outcome, mutant.path, mutant.line,
                                                  mutant.operator, seconds))
        if results_path:
            with open(results_path, "a", encoding="utf-8") as f:
                f.write(json.dumps({"key": mutant.key, "outcome": outcome, "path": mutant.path,
                                    "line": mutant.line, "operator": mutant.operator,
                                    "seconds": seconds}) + "\n")
    return outcomes


def summary(outcomes, elapsed):
    rows = ["mutation check: %d mutants in %.0f min" % (sum(len(v) for v in outcomes.values()), elapsed / 60)]
    rows += ["  %-14s %d" % (name, len(found)) for name, found in outcomes.items() if found or name != "stale"]
    return "\n".join(rows)


def report(outcomes, elapsed):
    text = summary(outcomes, elapsed) + "\n"
    if outcomes["survived"]:
        text += "\nSurvivors (no test noticed these):\n\n```diff\n"
        text += "\n\n".join(m.diff() for m in outcomes["survived"]) + "\n```\n"
    return text


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("paths", nargs="*", help="files or folders: mutate every line of them")
    parser.add_argument("--base", help="mutate the lines changed since this commit (default: the last tag, "
                        "or the last %d commits); uncommitted work counts" % DEFAULT_COMMIT_COUNT)
    parser.add_argument("--budget", type=float, default=0, help="stop starting mutants after MINUTES")
    parser.add_argument("--results", help="JSON lines file: resume from it and append to it")
    parser.add_argument("--report", help="write the summary and survivors here as Markdown")
    parser.add_argument("--operators", default=",".join(OPERATORS),
                        help="comma-separated, from: " + ", ".join(OPERATORS))
    parser.add_argument("--sample", type=int, help="try only this many mutants, chosen by --seed")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--survivors", action="store_true",
                        help="try again only the mutants that survived in --results")
    parser.add_argument("--list", action="store_true", help="show the mutants, build nothing")
    parser.add_argument("--census-dir", help="the census lists' folder for the tests "
                        "(default: ../shared/data/census-1990 beside the repository)")
    options = parser.parse_args(argv)

    repo = git(os.getcwd(), "rev-parse", "--show-toplevel").strip()
    operators = [o.strip() for o in options.operators.split(",") if o.strip()]
    unknown = [o for o in operators if o not in OPERATORS]
    if unknown:
        parser.error("unknown operators: " + ", ".join(unknown))
    base = options.base or (None if options.paths else default_base(repo))
    mutants = []
    for path, lines in sorted(lines_to_mutate(repo, base, options.paths).items()):
        with open(os.path.join(repo, path), encoding="utf-8", errors="surrogateescape", newline="") as f:
            mutants += mutants_of_lines(path, f.read(), lines, operators)
    if options.survivors:
        if not options.results:
            parser.error("--survivors needs --results")
        mutants = survivors_only(mutants, options.results)
    if options.sample is not None and options.sample < len(mutants):
        chosen = set(id(m) for m in random.Random(options.seed).sample(mutants, options.sample))
        mutants = [m for m in mutants if id(m) in chosen]
    scope = ", ".join(options.paths) if options.paths else "lines changed since " + base
    print("mutation check: %d mutants over %s" % (len(mutants), scope), flush=True)
    if options.list:
        for mutant in mutants:
            print(mutant.diff())
        return 0
    if not mutants:
        return 0

    # A run stopped with SIGTERM (or SIGINT, which a background job ignores)
    # still puts the mutated file back.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("mutation check: stopped"))
    workdir = os.path.join(repo, "build", "mutation", "worktree")
    Workspace(repo, workdir).prepare()
    census = options.census_dir or os.path.join(os.path.dirname(repo), "shared", "data", "census-1990")
    runner = Runner(workdir, preset_steps(os.path.abspath(census)), log=lambda s: print(s, flush=True))
    started = time.monotonic()
    outcomes = run_mutants(mutants, runner, options.budget * 60, options.results,
                           log=lambda s: print(s, flush=True))
    text = report(outcomes, time.monotonic() - started)
    print(text)
    if options.report:
        with open(options.report, "w", encoding="utf-8") as f:
            f.write(text)
    return 1 if outcomes["survived"] else 0


if __name__ == "__main__":
    sys.exit(main())

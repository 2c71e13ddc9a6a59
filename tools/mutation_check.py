#!/usr/bin/env python3
"""Plants small faults in the program's code, one at a time, and reports the
ones that no test notices.

A mutant is one small change to one line of core/, cli/ or ui/: a comparison
moved across its boundary, && and || swapped, a + 1 turned into - 1, a
constant changed, a condition negated, a check or call statement removed, a
flag flipped, two arguments swapped; and faults of more than one token: a
call swapped for its sibling (stat and lstat, a Windows call's A and W or Ex
forms), a bit of a flags expression removed or one added (open flags,
window and message box styles), a conversion or rounding moved to another
step of its expression, a `case` removed, a message or command handled that
is not today. Each mutant is written into a scratch worktree of the
repository (build/mutation/worktree-N, one per --jobs worker), built
incrementally with the preset that compiles its file, and checked with the
tests that run its line, as a build with coverage recorded them
(tools/mutation_coverage.py; a mutant of a line no test runs has survived
without a build): the native tests for core/ and cli/, the win64 tests and
cases under Wine for ui/ and the files only the Windows build compiles.
Then the file is put back. A mutant that every chosen test passes has
survived: the suite would not notice that fault. Survivors listed in
tools/mutation_baseline.txt, each with its reason, are known; only others
fail the run.

Usage:
  tools/mutation_check.py                      # lines changed since the last tag (or the last 10 commits)
  tools/mutation_check.py --base main~3        # lines changed since a commit, uncommitted work included
  tools/mutation_check.py core/name_table.cc   # every line of the files or folders given
  tools/mutation_check.py --jobs 2 core cli ui # the whole tree, two mutants at once
  tools/mutation_check.py --list ...           # only show the mutants
Options: --budget MINUTES, --results FILE (resume a run; survivors are tried
again, unless --resume), --report FILE (survivors with their diffs, as Markdown), --operators,
--seed and --sample N (a repeatable sample of N mutants), --jobs N,
--first-worker N, --baseline FILE, --new-baseline-rows FILE, --no-coverage,
--check-unreached.
The workers share the machine's processors (OSTRELLE_MUTATION_PROCESSORS
to take fewer); docs/testing.md says how long the whole tree takes.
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
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mutation_coverage  # noqa: E402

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


# Calls with a sibling of the same arguments that does something else: the
# link itself or what it leads to, the data alone or its metadata too. (Open
# flags are the flag-bit operator's.)
SIBLING_CALLS = {"stat": "lstat", "lstat": "stat", "fsync": "fdatasync", "fdatasync": "fsync"}
# Functions whose call narrows or rounds a value.
CONVERSIONS = r"static_cast<[\w:]+>|std::(?:floor|ceil|round|lround|llround|trunc)"
TOP_LEVEL_OPERATOR = re.compile(r" ([*/+-]) ")


def sibling_call(code):
    for m in re.finditer(r"(?<![\w.>])(::)?([a-z]\w*)(?=\()", code):
        sibling = SIBLING_CALLS.get(m.group(2))
        if sibling:
            yield m.start(2), len(m.group(2)), sibling
    # A Windows call and its twin: A and W, Ex and plain. Most twins take
    # other types and do not build; those that do are the mistakes to find.
    for m in re.finditer(r"\b([A-Z][A-Za-z]+?)(Ex)?([AW])?(?=\()", code):
        name, ex, width = m.group(1), m.group(2) or "", m.group(3) or ""
        if width:
            yield m.start(), len(m.group(0)), name + ex + ("W" if width == "A" else "A")
        if ex:
            yield m.start(), len(m.group(0)), name + width


def flag_bits(code):
    """A bit of a flags expression (A | B | C of constants) removed, and one
    of its kind added: open flags, window and dialog styles, message box and
    file dialog options."""
    for m in re.finditer(r"\b[A-Z][A-Z0-9_]*(?:\s*\|\s*[A-Z][A-Z0-9_]*)+\b", code):
        bits = [b.strip() for b in m.group(0).split("|")]
        for i in range(len(bits)):
            kept = bits[:i] + bits[i + 1:]
            yield m.start(), len(m.group(0)), " | ".join(kept)
        added = [extra for extra in ADDED_BITS.get(bit_family(bits), []) if extra not in bits]
        for extra in added:
            yield m.start(), len(m.group(0)), " | ".join(bits + [extra])
    for m in re.finditer(r"(?<![\w|] )(?<![\w|])\b((WS|DS|MB|OFN)_[A-Z0-9_]+)\b(?!\s*\|)", code):
        if "|" in code[max(0, m.start() - 3):m.start()]:
            continue
        for extra in ADDED_BITS.get(m.group(2) + "_", []):
            if extra != m.group(1):
                yield m.start(1), len(m.group(1)), m.group(1) + " | " + extra


ADDED_BITS = {
    "O_": ["O_APPEND", "O_TRUNC", "O_EXCL"],
    "WS_": ["WS_THICKFRAME", "WS_MAXIMIZEBOX", "WS_DISABLED"],
    "WS_EX_": ["WS_EX_TOPMOST", "WS_EX_TOOLWINDOW"],
    "DS_": ["DS_CENTER", "DS_SYSMODAL"],
    "MB_": ["MB_TOPMOST", "MB_DEFBUTTON2"],
    "OFN_": ["OFN_OVERWRITEPROMPT", "OFN_NOCHANGEDIR", "OFN_FILEMUSTEXIST"],
}


def bit_family(bits):
    for family in sorted(ADDED_BITS, key=len, reverse=True):
        if all(b.startswith(family) for b in bits):
            return family
    return None


def move_conversion(code):
    """A conversion or rounding moved to another step of its expression:
    F(a op b) becomes F(a) op b, and F(a) op b becomes F(a op b)."""
    for m in re.finditer(CONVERSIONS, code):
        open_index = m.end()
        if open_index >= len(code) or code[open_index] != "(":
            continue
        close_index = matching_paren(code, open_index)
        if close_index < 0:
            continue
        inner = code[open_index + 1:close_index]
        split = top_level_operator(inner)
        if split is not None:
            left = inner[:split].rstrip()
            yield open_index + 1, close_index - open_index, left + ")" + inner[split - 1:]
        after = re.match(r" ([*/+-]) ([\w.]+(?:\[[\w.]+\])?)", code[close_index + 1:])
        if after:
            yield close_index, 1 + len(after.group(0)), after.group(0) + ")"


def top_level_operator(text):
    """Index of the first binary + - * / outside parentheses, or None."""
    depth = 0
    for i, c in enumerate(text):
        depth += c in "([" and 1 or (c in ")]" and -1 or 0)
        if depth == 0 and TOP_LEVEL_OPERATOR.match(text, i - 1 if i else 0) and text[i] in "*/+-" and i > 0 and text[i - 1] == " ":
            return i
    return None


def remove_case(code):
    """A `case` label taken out of its switch: that value goes to the default."""
    for m in re.finditer(r"\bcase\s+(?:[^:]|::)+:(?!:)\s*", code):
        yield m.start(), len(m.group(0)), ""


# Messages and commands a window may be sent and a procedure handles or not:
# a close, a key, a system command.
EXTRA_CASES = ("WM_CLOSE", "WM_KEYDOWN", "WM_SYSCOMMAND", "WM_ACTIVATE", "IDOK", "IDCANCEL")


def extra_case(code, file_code):
    """A message or command handled where it is not today: its label added
    beside one that is."""
    m = re.match(r"^(\s*)case\s+((WM|ID)[A-Z_]*)\s*:", code)
    if not m:
        return
    for extra in EXTRA_CASES:
        if extra[:2] == m.group(2)[:2] and not re.search(r"\bcase\s+%s\s*:" % extra, file_code):
            yield m.start(2) - len("case "), 0, "case %s: " % extra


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
    "sibling-call": sibling_call,
    "flag-bit": flag_bits,
    "move-conversion": move_conversion,
    "remove-case": remove_case,
    "extra-case": extra_case,
}
# Operators that look at the whole file as well as the line.
FILE_OPERATORS = {"extra-case"}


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
    file_code = code_mask(text)
    code_lines = file_code.splitlines(keepends=True)
    found = []
    for number in sorted(lines):
        if number < 1 or number > len(source_lines):
            continue
        line, code = source_lines[number - 1], code_lines[number - 1]
        if not code.strip() or code.lstrip().startswith("#") or SKIPPED_LINE.search(code):
            continue
        for name in operators:
            extra = (file_code,) if name in FILE_OPERATORS else ()
            for column, length, replacement in OPERATORS[name](code.rstrip("\n"), *extra):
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
    # Builds only the unit-test program, for a mutant whose chosen tests
    # are all its cases: nothing else needs relinking.
    unit_build: list = None


# Files of core/ and cli/ that only the Windows build compiles: a native
# build would never see their mutants.
WINDOWS_ONLY = "windows-only"
WINDOWS_ONLY_FILE = re.compile(r"^(core|cli)/.*_windows\.(cc|h)$")


# The Windows program's tests in the win64 suite: its unit test program,
# which comes first and fails fastest, and the ui. and gui. runs.
UI_TESTS = r"^(ostrelle_ui_tests|ui\..+|gui\..+)$"


# Tests each worker runs at once, at the least.
TESTS_AT_ONCE = 4


def default_jobs():
    """Compilers or tests at once, over all workers: one a processor, or
    OSTRELLE_MUTATION_PROCESSORS on a machine shared with others."""
    given = os.environ.get("OSTRELLE_MUTATION_PROCESSORS")
    return max(1, int(given)) if given else (os.cpu_count() or 2)


def preset_steps(census_dir, jobs=None):
    jobs = str(jobs or default_jobs())
    census = "-DOSTRELLE_CENSUS_DIR=" + census_dir
    native = Steps(
        # The C++ library's bounds checks, as in the sanitizer builds: an
        # index one past a string's end reads its terminator, which no
        # native test would otherwise notice.
        configure=[["cmake", "--preset", "native", census, "-DOSTRELLE_BUILD_BENCHMARKS=OFF",
                    "-DOSTRELLE_LIBRARY_ASSERTIONS=ON"]],
        build=[["cmake", "--build", "--preset", "native", "-j", jobs]],
        unit_build=[["cmake", "--build", "--preset", "native", "-j", jobs,
                     "--target", mutation_coverage.GTEST_TARGET]],
        # The unit tests in one process first: most mutants fail there, in
        # a fraction of the time that a process a case takes.
        test=[["build/native/tests/ostrelle_core_and_cli_tests", "--gtest_fail_fast", "--gtest_brief=1"],
              ["ctest", "--preset", "native", "-j", str(max(int(jobs), TESTS_AT_ONCE)), "--stop-on-failure"]])
    windows_configure = [["cmake", "--preset", "win64"], ["cmake", "--preset", "win64-tests", census]]
    windows_build = [["cmake", "--build", "--preset", p, "-j", jobs] for p in ("win64", "win64-tests")]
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
    with RUNNING_LOCK:
        if STOPPING.is_set():
            raise SystemExit("mutation check: stopped")
        process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        RUNNING.add(process)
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
    finally:
        with RUNNING_LOCK:
            RUNNING.discard(process)


# The builds and tests the workers have started, for a stopped run to end;
# once it is stopping, no more start.
RUNNING, RUNNING_LOCK, STOPPING = set(), threading.Lock(), threading.Event()


def stop_running():
    with RUNNING_LOCK:
        STOPPING.set()
        for process in RUNNING:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


class Workspace:
    """The scratch worktree the mutants are built in, kept between runs so
    that each build is incremental."""

    def __init__(self, repo, folder):
        self.repo, self.folder = repo, folder

    def prepare(self):
        head = git(self.repo, "rev-parse", "HEAD").strip()
        if not os.path.isdir(os.path.join(self.folder, ".git")) and not os.path.isfile(os.path.join(self.folder, ".git")):
            os.makedirs(os.path.dirname(self.folder), exist_ok=True)
            # --force: the path may still be registered from a folder since
            # removed; other worktrees' registrations are left alone.
            git(self.repo, "worktree", "add", "--force", "--detach", self.folder, head)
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
    """Builds and tests mutants in one worktree. Runners of a run share their
    `test_timeout` (the unmutated suite is timed once) and a lock around it."""

    def __init__(self, workdir, steps_by_folder, log=print, coverage=None, jobs=None,
                 check_unreached=False, shared=None, windows_coverage=None):
        self.workdir, self.steps_by_folder, self.log = workdir, steps_by_folder, log
        self.coverage, self.jobs, self.check_unreached = coverage, jobs or default_jobs(), check_unreached
        self.windows_coverage = windows_coverage
        self.test_timeout, self.lock = shared if shared else ({}, threading.Lock())
        self.built = set()
        self.in_flight = None  # (path, original text) while a mutant is in its file
        # Held while the file is written, so that a stopped run's put_back
        # and the worker's own never cross.
        self.file_lock = threading.Lock()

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
        """Builds the unmutated tree and, once for all runners, times its
        tests: the suite must pass before a mutant can say anything."""
        if id(steps) in self.built:
            return
        for command in steps.configure:
            if run_quietly(command, self.workdir, None) != 0:
                raise SystemExit("mutation check: could not configure: " + " ".join(command))
        if self.run_all(steps.build) != 0:
            raise SystemExit("mutation check: the unmutated tree does not build: " + " ".join(steps.build[0]))
        with self.lock:
            if id(steps) not in self.test_timeout:
                started = time.monotonic()
                code = self.run_all(steps.test)
                elapsed = time.monotonic() - started
                if code != 0:
                    raise SystemExit("mutation check: the tests fail without any mutant: " +
                                     "; ".join(" ".join(c) for c in steps.test))
                # Generous, so that only a mutant that loops or hangs is cut off.
                self.test_timeout[id(steps)] = 3 * elapsed + 30
                self.log("baseline: %s passes in %.0f s" % ("; ".join(" ".join(c) for c in steps.test), elapsed))
        self.built.add(id(steps))

    def is_native(self, steps):
        return steps is self.steps_by_folder.get("core")

    def coverage_for(self, steps):
        return self.coverage if self.is_native(steps) else self.windows_coverage

    def chosen_by_file(self, mutant, steps):
        """Whether the mutant's tests are those that reach its file, its own
        line holding no code gcov counts (a row of a table, a constant, a
        declaration): then a survivor is tried on the whole suite too."""
        coverage = self.coverage_for(steps)
        return bool(coverage and coverage.tests_for(mutant.path, mutant.line) is None
                    and coverage.tests_for_file(mutant.path))

    def chosen_tests(self, mutant, steps):
        """The test commands for a mutant: those of the tests that reach its
        line, [] when none does, those that reach its file when its line
        holds no counted code, or all of its folder's."""
        coverage = self.coverage_for(steps)
        if self.is_native(steps):
            # The tests beside the unit-test program mostly wait (on a slow
            # reader, a service, a timer), so they run several at once even
            # where the worker has one processor to build with. CTest's
            # record of their times is read only for a mutant that runs some.
            at_once = max(self.jobs, TESTS_AT_ONCE)
            commands = lambda tests: mutation_coverage.test_commands(
                tests, at_once, mutation_coverage.ctest_seconds(os.path.join(self.workdir, "build", "native")))
        else:
            commands = lambda tests: mutation_coverage.windows_test_commands(tests, coverage.commands, self.workdir)
        if coverage is None:
            return steps.test
        tests = coverage.tests_for(mutant.path, mutant.line)
        if tests is None:
            # A constant of a file whose code no test runs may still be read
            # by code elsewhere: only the whole suite can say.
            tests = coverage.tests_for_file(mutant.path) or None
        if tests is None or (not tests and self.check_unreached):
            return steps.test
        return commands(tests)

    def try_mutant(self, mutant):
        steps = self.steps(mutant.path)
        tests = self.chosen_tests(mutant, steps)
        if not tests:
            return "unreached"
        self.baseline(steps)
        path = os.path.join(self.workdir, mutant.path)
        with open(path, encoding="utf-8", errors="surrogateescape", newline="") as f:
            original = f.read()
        lines = original.splitlines(keepends=True)
        if lines[mutant.line - 1] != mutant.original:
            return "stale"
        lines[mutant.line - 1] = mutant.mutated
        with self.file_lock:
            if STOPPING.is_set():
                raise SystemExit("mutation check: stopped")
            self.in_flight = (path, original)
            write_text(path, "".join(lines))
        try:
            build = steps.build
            if steps.unit_build and all(c[0] == mutation_coverage.GTEST_PROGRAM for c in tests):
                build = steps.unit_build
            code = self.run_all(build, timeout=self.test_timeout[id(steps)] + 600)
            if code is None:
                return "timed out"
            if code != 0:
                return "did not build"
            code = self.run_all(tests, self.test_timeout[id(steps)])
            if code == 0 and self.chosen_by_file(mutant, steps):
                # Its file's tests may not be all that read a constant of
                # it: the whole suite says whether it survived.
                code = self.run_all(steps.build, timeout=self.test_timeout[id(steps)] + 600)
                if code == 0:
                    code = self.run_all(steps.test, self.test_timeout[id(steps)])
            return "timed out" if code is None else "survived" if code == 0 else "caught"
        finally:
            with self.file_lock:
                write_text(path, original)
                self.in_flight = None

    def put_back(self):
        """Puts back the file of the mutant being tried, for a run stopped
        while a worker thread is inside its build or tests."""
        with self.file_lock:
            if self.in_flight:
                write_text(*self.in_flight)
                self.in_flight = None


def write_text(path, text):
    """Writes the file whole or not at all: a run stopped in the middle of a
    write, whose worker threads end with the process, never leaves it cut
    short."""
    scratch = path + ".mutation-writing"
    with open(scratch, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
        f.write(text)
    os.replace(scratch, path)


# ---------------------------------------------------------------------------
# A run


# "unreached": survived without a build, since no test runs its line.
OUTCOMES = ("caught", "survived", "unreached", "did not build", "timed out", "stale")
SURVIVED = ("survived", "unreached")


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
    survived = {k for k, e in load_results(results_path).items() if e["outcome"] in SURVIVED}
    return [m for m in mutants if m.key in survived]


def run_mutants(mutants, runners, budget_seconds, results_path=None, log=print, baseline=None,
                retry_survivors=True):
    """Tries each mutant not already settled in `results_path` (a survivor is
    tried again, since tests may have come since), on as many threads as
    `runners` (one runner, or a list of them, each with its own worktree).
    Returns {outcome: [mutant]} with "not run" for those the time budget left
    out."""
    runners = runners if isinstance(runners, list) else [runners]
    previous = load_results(results_path)
    outcomes = {name: [] for name in OUTCOMES + ("not run",)}
    deadline = time.monotonic() + budget_seconds if budget_seconds else None
    lock = threading.Lock()
    work = list(enumerate(mutants, 1))
    work.reverse()

    def worker(runner):
        while True:
            with lock:
                if not work or STOPPING.is_set():
                    return
                index, mutant = work.pop()
                earlier = previous.get(mutant.key)
                if earlier and (earlier["outcome"] not in SURVIVED or not retry_survivors):
                    outcomes[earlier["outcome"]].append(mutant)
                    continue
                if deadline and time.monotonic() >= deadline:
                    outcomes["not run"].append(mutant)
                    continue
            started = time.monotonic()
            outcome = runner.try_mutant(mutant)
            seconds = round(time.monotonic() - started, 1)
            with lock:
                outcomes[outcome].append(mutant)
                known = " (in the baseline)" if baseline and outcome in SURVIVED and mutant.key in baseline else ""
                log("[%d/%d] %-13s %s:%d %s (%.0f s)%s" % (index, len(mutants), outcome, mutant.path, mutant.line,
                                                          mutant.operator, seconds, known))
                if results_path:
                    entry = {"key": mutant.key, "outcome": outcome, "path": mutant.path, "line": mutant.line,
                             "operator": mutant.operator, "seconds": seconds}
                    with open(results_path, "a", encoding="utf-8") as f:
                        f.write(json.dumps(entry) + "\n")

    if len(runners) == 1:
        worker(runners[0])
    else:
        threads = [threading.Thread(target=worker, args=(r,), daemon=True) for r in runners]
        for thread in threads:
            thread.start()
        try:
            for thread in threads:
                thread.join()
        except BaseException:
            # Stopped: the workers' builds and tests are ended, so that each
            # puts its file back and takes no other mutant; a worker that
            # does not end in time has its file put back here.
            stop_running()
            for thread in threads:
                thread.join(timeout=30)
            for runner in runners:
                getattr(runner, "put_back", lambda: None)()
            raise
    order = {m.key: i for i, m in enumerate(mutants)}
    for found in outcomes.values():
        found.sort(key=lambda m: order[m.key])
    return outcomes


def summary(outcomes, elapsed):
    rows = ["mutation check: %d mutants in %.0f min" % (sum(len(v) for v in outcomes.values()), elapsed / 60)]
    rows += ["  %-14s %d" % (name, len(found)) for name, found in outcomes.items() if found or name != "stale"]
    folders = sorted({m.path.split("/")[0] for found in outcomes.values() for m in found})
    if len(folders) > 1:
        rows.append("  by folder: " + "; ".join(
            "%s/ %s" % (folder, ", ".join("%d %s" % (n, name) for name, n in
                                          ((name, sum(m.path.split("/")[0] == folder for m in found))
                                           for name, found in outcomes.items()) if n))
            for folder in folders))
    return "\n".join(rows)


def report(outcomes, elapsed, baseline=None):
    """The summary, then the survivors the baseline does not explain, with
    their diffs."""
    baseline = baseline or {}
    text = summary(outcomes, elapsed) + "\n"
    for outcome, title in (("survived", "Survivors (no test noticed these)"),
                           ("unreached", "Survivors on lines no test runs")):
        new = [m for m in outcomes[outcome] if m.key not in baseline]
        known = len(outcomes[outcome]) - len(new)
        if known:
            text += "\n%d %s are in the baseline.\n" % (known, outcome)
        if new:
            text += "\n%s:\n\n```diff\n" % title
            text += "\n\n".join(m.diff() for m in new) + "\n```\n"
    return text


# ---------------------------------------------------------------------------
# The baseline: survivors looked at and left, each with its reason


BASELINE = os.path.join("tools", "mutation_baseline.txt")
REASONS = ("equivalent", "speed-only", "not worth a test")
BASELINE_ROW = re.compile(r"^(\S+):(\d+) (\S+) ([0-9a-f]{16}) (%s): (\S.*)$" % "|".join(REASONS))


def load_baseline(path):
    """{mutant key: row}; a row that gives no reason of the known kinds stops
    the run, so that none is left unexplained."""
    rows = {}
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8") as f:
        for number, row in enumerate(f, 1):
            row = row.rstrip("\n")
            if not row.strip() or row.startswith("#"):
                continue
            m = BASELINE_ROW.match(row)
            if not m:
                raise SystemExit("%s:%d: not FILE:LINE OPERATOR KEY REASON: WHY, with REASON one of %s"
                                 % (path, number, ", ".join(REASONS)))
            rows[m.group(4)] = row
    return rows


def baseline_rows(mutants):
    """Rows for the baseline, each to be given its reason and why."""
    return ["%s:%d %s %s REASON: WHY" % (m.path, m.line, m.operator, m.key) for m in mutants]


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
    parser.add_argument("--resume", action="store_true",
                        help="go on with a run stopped part way: survivors in --results are not tried again")
    parser.add_argument("--survivors", action="store_true",
                        help="try again only the mutants that survived in --results")
    parser.add_argument("--list", action="store_true", help="show the mutants, build nothing")
    parser.add_argument("--census-dir", help="the census lists' folder for the tests "
                        "(default: ../shared/data/census-1990 beside the repository)")
    parser.add_argument("--jobs", type=int, default=1,
                        help="mutants tried at once, each in a worktree and build tree of its own")
    parser.add_argument("--first-worker", type=int, default=1,
                        help="number of the first worker's worktree, so that runs side by side use others")
    parser.add_argument("--no-coverage", action="store_true",
                        help="run the folder's whole suite on every mutant instead of the tests that reach its line")
    parser.add_argument("--check-unreached", action="store_true",
                        help="run the whole suite on mutants of lines no test runs instead of calling them survivors")
    parser.add_argument("--baseline", default=None,
                        help="survivors already explained (default: %s); only others fail the run" % BASELINE)
    parser.add_argument("--new-baseline-rows", metavar="FILE",
                        help="write a baseline row for each new survivor here, to be given its reason")
    options = parser.parse_args(argv)

    repo = git(os.getcwd(), "rev-parse", "--show-toplevel").strip()
    operators = [o.strip() for o in options.operators.split(",") if o.strip()]
    unknown = [o for o in operators if o not in OPERATORS]
    if unknown:
        parser.error("unknown operators: " + ", ".join(unknown))
    if options.jobs < 1 or options.first_worker < 1:
        parser.error("--jobs and --first-worker take 1 or more")
    baseline = load_baseline(options.baseline or os.path.join(repo, BASELINE))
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
    # The native mutants first: a Windows build's mutant runs its suite under
    # Wine, minutes each, so a budget is best spent on the many quick ones.
    mutants.sort(key=lambda m: m.path.split("/")[0] == "ui" or bool(WINDOWS_ONLY_FILE.search(m.path)))
    scope = ("%d files and folders" % len(options.paths) if len(options.paths) > 5 else ", ".join(options.paths)) \
        if options.paths else "lines changed since " + base
    print("mutation check: %d mutants over %s" % (len(mutants), scope), flush=True)
    if options.list:
        for mutant in mutants:
            print(mutant.diff())
        return 0
    if not mutants:
        return 0

    # A run stopped with SIGTERM (or SIGINT, which a background job ignores)
    # still puts the mutated files back.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("mutation check: stopped"))
    say = lambda s: print(s, flush=True)  # noqa: E731
    census = os.path.abspath(options.census_dir or os.path.join(os.path.dirname(repo), "shared", "data", "census-1990"))
    scratch = os.path.join(repo, "build", "mutation")
    native = [m for m in mutants if m.path.split("/")[0] in ("core", "cli") and not WINDOWS_ONLY_FILE.search(m.path)]
    windows = [m for m in mutants if m.path.split("/")[0] == "ui" or WINDOWS_ONLY_FILE.search(m.path)]
    coverage, windows_coverage = (None, None) if options.no_coverage else \
        coverage_records(repo, scratch, census, say, bool(native), bool(windows))
    jobs_each = max(1, default_jobs() // options.jobs)
    steps = preset_steps(census, jobs=jobs_each)
    shared = ({}, threading.Lock())
    runners = []
    for number in range(options.first_worker, options.first_worker + options.jobs):
        workdir = os.path.join(scratch, "worktree-%d" % number)
        Workspace(repo, workdir).prepare()
        runners.append(Runner(workdir, steps, log=say, coverage=coverage, jobs=jobs_each,
                              check_unreached=options.check_unreached, shared=shared,
                              windows_coverage=windows_coverage))
    started = time.monotonic()
    outcomes = run_mutants(mutants, runners, options.budget * 60, options.results, log=say, baseline=baseline,
                           retry_survivors=not options.resume)
    text = report(outcomes, time.monotonic() - started, baseline)
    print(text)
    if options.report:
        with open(options.report, "w", encoding="utf-8") as f:
            f.write(text)
    new = [m for outcome in SURVIVED for m in outcomes[outcome] if m.key not in baseline]
    if options.new_baseline_rows and new:
        with open(options.new_baseline_rows, "w", encoding="utf-8") as f:
            f.write("\n".join(baseline_rows(new)) + "\n")
    return 1 if new else 0


def coverage_records(repo, scratch, census, log, native, windows):
    """Which tests reach each line: the native suite's record and the win64
    suite's, each recorded anew when what it is made of has changed since
    it was last, side by side in one worktree (their build trees differ)."""
    wanted = []
    if native:
        wanted.append(("native", "coverage.json", mutation_coverage.RECORDED_FROM,
                       lambda tree: mutation_coverage.record(tree, os.path.join(tree, "build", "coverage"), census,
                                                             default_jobs(), log, quiet_run)))
    if windows:
        wanted.append(("Windows", "coverage-windows.json", mutation_coverage.WINDOWS_RECORDED_FROM,
                       lambda tree: mutation_coverage.record_windows(tree, census, default_jobs(), log, quiet_run)))
    found, missing = {}, []
    for kind, name, recorded_from, record in wanted:
        state = mutation_coverage.source_state(repo, git, recorded_from)
        saved = os.path.join(scratch, name)
        found[kind] = mutation_coverage.Coverage.load(saved, state)
        if found[kind]:
            log("coverage: the %s record of %d tests is current" % (kind, len(found[kind].tests)))
        else:
            missing.append((kind, saved, state, record))
    if missing:
        tree = os.path.join(scratch, "coverage-tree")
        Workspace(repo, tree).prepare()

        def make(kind, saved, state, record):
            started = time.monotonic()
            found[kind] = record(tree)
            found[kind].save(saved, state)
            log("coverage: %d %s tests recorded in %.0f s" % (len(found[kind].tests), kind, time.monotonic() - started))

        threads = [threading.Thread(target=make, args=m) for m in missing]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        if any(found[kind] is None for kind, *_ in missing):
            raise SystemExit("mutation check: a coverage record could not be made")
    return found.get("native"), found.get("Windows")


def quiet_run(command, cwd):
    return run_quietly(command, cwd, None)


if __name__ == "__main__":
    sys.exit(main())

"""What the tests of real services share: a scratch folder each service is
made in and removed with, the user a service that refuses root runs as,
the names a seeded run writes, and a skip that says why.

A test that cannot start its service exits with SKIPPED (CTest's
SKIP_RETURN_CODE) after printing the reason; any other failure is a failure.
"""
import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77


class Skip(Exception):
    """The service truly cannot run here; the message says why."""


def run_skipping(main):
    """Runs main(); a Skip becomes exit code SKIPPED with its reason."""
    try:
        sys.exit(main())
    except Skip as reason:
        print(f"skipped: {reason}")
        sys.exit(SKIPPED)


def needs_program(name, package):
    """The path of the program, or a Skip naming the Debian package."""
    path = shutil.which(name) or next(
        (os.path.join(folder, name) for folder in ("/usr/sbin", "/sbin")
         if os.access(os.path.join(folder, name), os.X_OK)), None)
    if path is None:
        raise Skip(f"{name} is not installed (Debian package '{package}')")
    return path


class ScratchFolder:
    """A folder of its own under the system's temporary folder, readable by
    every user so that a service running as another user can reach what
    the test writes there; removed on leaving."""

    def __init__(self, prefix):
        self.prefix = prefix

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix=self.prefix)
        os.chmod(self.path, 0o755)
        return self.path

    def __exit__(self, *_):
        shutil.rmtree(self.path, ignore_errors=True)


def service_user(refuses_root, package):
    """(name, command prefix) of the user to run a service as: this user,
    or where this is root and the service refuses root, the service's own
    system user from its Debian package."""
    if os.geteuid() != 0 or not refuses_root:
        return pwd.getpwuid(os.geteuid()).pw_name, []
    try:
        pwd.getpwnam(package)
    except KeyError:
        raise Skip(f"running as root, and {package} refuses root; there is no user "
                   f"'{package}' to run it as")
    runuser = needs_program("runuser", "util-linux")
    return package, [runuser, "-u", package, "--"]


def stop(process, timeout=20):
    """Ends a service the test started, by its own process, and waits."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def log_tail(path, lines=15):
    if not path or not os.path.exists(path):
        return ""
    with open(path, errors="replace") as log:
        return ":\n" + "".join(log.readlines()[-lines:])


def seeded_names(cli, options):
    """[(first, last)] of a seeded run, read from its JSON output, which is
    UTF-8 in every release: what the loads must give back."""
    run = subprocess.run([cli, "--format", "json"] + options, capture_output=True, check=True)
    return [(row["first"], row["last"]) for row in json.loads(run.stdout.decode("utf-8"))]


def first_difference(expected, got):
    for i, (a, b) in enumerate(zip(expected, got)):
        if a != b:
            return f"row {i + 1}: expected {a!r}, got {b!r}"
    return f"expected {len(expected)} rows, got {len(got)}"


GUIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "guide.md")


def guide_block(name):
    """The text of the code block docs/guide.md marks `<!-- guide test: name -->`
    (on the line before it, indented as the block is), so that the tests
    run what the guide prints."""
    with open(GUIDE, encoding="utf-8") as guide:
        lines = guide.read().splitlines()
    marker = f"<!-- guide test: {name} -->"
    found = [i for i, line in enumerate(lines) if line.strip() == marker]
    if len(found) != 1:
        raise AssertionError(f"docs/guide.md has {len(found)} blocks marked {marker}, not one")
    fence = lines[found[0] + 1] if found[0] + 1 < len(lines) else ""
    if not fence.lstrip().startswith("```"):
        raise AssertionError(f"{marker} in docs/guide.md is not right before a code block")
    indent = len(fence) - len(fence.lstrip())
    body = []
    for line in lines[found[0] + 2:]:
        if line.strip() == "```":
            return "".join(text[indent:] + "\n" for text in body)
        body.append(line)
    raise AssertionError(f"the block marked {marker} in docs/guide.md does not end")


def guide_commands(block, cli):
    """The block's ostrelle-cli command lines (continued lines joined), to
    run with the build's program."""
    joined = block.replace("\\\n", " ")
    return [line.replace("ostrelle-cli", cli, 1) for line in joined.splitlines()
            if line.startswith("ostrelle-cli ")]

"""The build's manual writer, as the build runs it: a page (or with --text
the plain-text manual) it could not write must fail the build step, never
leave it to pass with no page or half of one.

Usage: write_manual_page_test.py WRITE_MANUAL_PAGE SCRATCH_FOLDER
"""

import os
import shutil
import subprocess
import sys


def main():
    tool, scratch = sys.argv[1], sys.argv[2]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    written = os.path.join(scratch, "ostrelle-cli.1")
    in_missing_folder = os.path.join(scratch, "no-such-folder", "ostrelle-cli.1")
    usage = "usage: write_manual_page [--text] PATH"
    # (arguments, exit code, what standard error must hold, the page made,
    # what it begins with)
    cases = [
        ([written], 0, "", written, b".TH OSTRELLE\\-CLI 1 "),
        (["--text", written], 0, "", written, b"OSTRELLE-CLI(1) "),
        ([in_missing_folder], 1, "could not write " + in_missing_folder, None, None),
        (["--text", in_missing_folder], 1, "could not write " + in_missing_folder, None, None),
        ([], 2, usage, None, None),
        ([written, written], 2, usage, None, None),
        (["--txt", written], 2, usage, None, None),
    ]
    failures = []
    for arguments, code, message, page, start in cases:
        if page is None and os.path.exists(written):
            os.remove(written)
        process = subprocess.run([tool] + arguments, capture_output=True, text=True, timeout=60)
        where = " ".join(arguments) or "(no arguments)"
        if process.returncode != code:
            failures.append("%s: exit code %d, not %d" % (where, process.returncode, code))
        if message not in process.stderr:
            failures.append("%s: standard error %r lacks %r" % (where, process.stderr, message))
        if page is not None:
            with open(page, "rb") as f:
                contents = f.read()
            if not contents.startswith(start):
                failures.append("%s: the page written begins %r" % (where, contents[:40]))
            # The plain text is for Windows users: CR LF line ends; the page
            # is for man: LF.
            crlf = arguments[0] == "--text"
            if (contents.count(b"\r\n") == contents.count(b"\n")) != crlf or \
                    (b"\r" in contents) != crlf:
                failures.append("%s: line ends are not %s" % (where, "CR LF" if crlf else "LF"))
        elif os.path.exists(written):
            failures.append("%s: a page was written" % where)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

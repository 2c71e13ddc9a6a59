#!/usr/bin/env python3
"""What the GUI tests and the screenshot tool need to run Ostrelle.exe and act
as its user: a private Xvfb display, a Wine prefix of their own on it, our
driver program (ostrelle_ui_driver.exe) and the steps of a run.

The driver runs in the same prefix as the program. It finds windows by caption
and class, reads their texts, rectangles and styles, and presses buttons and
types through window messages. Paths that only real input exercises (a mouse
click, Enter, Escape, Alt+F4) go through xdotool.

The display, the prefix and its server are a Wine session of
cmake/wine_session.py, the one place the tests start Wine, shared by several
processes: `gui_harness.py start --work-dir DIR` starts it and leaves it
running (CTest runs it as the GUI tests' fixture), `stop` ends it, and a
Harness made for the same folder in between uses it. Without a running
session a Harness starts its own and ends it in stop().

Every wait polls with a bounded timeout; nothing relies on a fixed sleep.
"""

import argparse
import pathlib
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "cmake"))
import wine_session  # noqa: E402  (the project's one way to start Wine)

from program_texts import TEXTS  # noqa: E402

WM_CLOSE = 0x0010
WM_COMMAND = 0x0111
WM_SYSCOMMAND = 0x0112
SC_CLOSE = 0xF060
BM_CLICK = 0x00F5
IDOK, IDCANCEL, IDYES = 1, 2, 6
IDC_GIVE_NAMES = TEXTS["IDC_GIVE_NAMES"]
PROMPT_ENTRY_ID, PROMPT_TEXT_ID = TEXTS["kPromptEntryFieldId"], TEXTS["kPromptTextId"]
SAVE_NAME_ID = 1148  # the file name box of the Explorer-style dialog
# The file name box of the dialog Wine shows for the shorter OPENFILENAMEA
# of systems before 5.0.
PRE_5_SAVE_NAME_ID = 1152
SAVE_FOLDER_ID = 1137  # the save dialog's "Save in" box
SAVE_TYPE_ID = 1136  # the save dialog's "Save as type" box
MESSAGE_TEXT_ID = 0xFFFF

DIALOG = "#32770"
# The program's own captions and texts (ui/program_texts.h).
MAIN_CAPTION = TEXTS["kMainDialogCaption"]
COUNT_CAPTION = TEXTS["kCountCaption"]
SAVE_CAPTION = TEXTS["kSaveCaption"]
MESSAGE_CAPTION = TEXTS["kMessageCaption"]
FINISHED = TEXTS["kFinishedPrefix"]
NO_FILE = TEXTS["kNoFileChosenMessage"]

WAIT_MS = 30000  # Wine's first start in a fresh prefix is slow
ABSENCE_SECONDS = 1.5  # how long a window that must not come is looked for

# Fixture lists in the fixed-column format: the name in columns 1 to 14,
# the frequency in percent in columns 15 to 20.
START_FIRST = ["ADAM", "BRUNO"]
START_LAST = ["CARTER", "DUNN"]
LIST_NAMES = ("LASTNAMES.TXT", "FIRSTNAMES.TXT")


class Failure(AssertionError):
    """What a test reports when the program did not do what it should."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def windows_path(path):
    """Wine's Z: drive is the Unix root."""
    return "Z:" + str(path).replace("/", "\\")


def list_bytes(names, frequency="40.000"):
    lines = [f"{name:<14}{frequency:>6}  0.000      1\r\n" for name in names]
    return "".join(lines).encode("ascii")


def write_list(path, names):
    path.write_bytes(list_bytes(names))


def unescape(field):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "r": "\r", "n": "\n"}.get(m[1], m[1]), field)


def missing_tools():
    """The programs a Harness needs that are not installed."""
    return [tool for tool in ("Xvfb", "xdotool", "import") if shutil.which(tool) is None]


def session_of(work_dir):
    """The GUI tests' Wine session in `work_dir`: its display, and a prefix
    with a virtual desktop."""
    work_dir = pathlib.Path(work_dir).resolve()
    return wine_session.Session(wine_session.wine64_flavour(), work_dir,
                                work_dir / "wineprefix", "test-desktop")


def start_session(work_dir, driver):
    """Starts a display and prepares the prefix for the Harnesses that follow,
    and leaves both running; clears the screenshots of the last session.
    Starting `driver` once brings up Wine's desktop, so that no case waits
    for it."""
    session = session_of(work_dir)
    session.dir.mkdir(parents=True, exist_ok=True)
    shots = session.dir / "screenshots"
    shutil.rmtree(shots, ignore_errors=True)
    shots.mkdir()
    wine = session.start()
    try:
        warm_up = Driver(wine, pathlib.Path(driver).resolve(), session.dir)
        warm_up.call("foreground")
        warm_up.stop()
    except BaseException:
        session.stop()
        raise


def run_in_session(work_dir, program, arguments):
    """Runs a Windows program of ours on the running session's display and in
    its prefix; passes its output on once it has ended and returns its exit
    code."""
    session = session_of(work_dir)
    if session.display() is None:
        raise RuntimeError(f"no display and prefix running for {session.dir}: start them first")
    return session.run(program, arguments)


class Driver:
    """Our driver program, one command per line."""

    def __init__(self, wine, program, cwd):
        self.process = wine.start(program, cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True, encoding="utf-8", bufsize=1)

    def call(self, *fields):
        self.process.stdin.write("\t".join(map(str, fields)) + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().rstrip("\n").split("\t")
        if answer[0] != "ok":
            raise Failure(f"driver {fields[0]} {fields[1:]}: {' '.join(answer[1:]) or 'no answer'}")
        return [unescape(f) for f in answer[1:]]

    @staticmethod
    def handles(fields):
        return fields[0].split() if fields and fields[0] else []

    def find(self, caption, window_class=DIALOG):
        return self.handles(self.call("find", window_class, caption))

    def wait(self, caption, window_class=DIALOG, count=1, timeout=WAIT_MS):
        return self.handles(self.call("wait", timeout, count, window_class, caption))

    def wait_new(self, caption, known, window_class=DIALOG, timeout=WAIT_MS):
        """The window with `caption` that `known` did not hold."""
        found = self.wait(caption, window_class, len(known) + 1, timeout)
        new = [h for h in found if h not in known]
        check(len(new) == 1, f"expected one new {caption!r} window, found {new}")
        return new[0]

    def info(self, handle):
        f = self.call("info", handle)
        return {
            "class": f[0], "text": f[1], "style": int(f[2], 16), "exstyle": int(f[3], 16),
            "id": int(f[4]), "rect": tuple(map(int, f[5].split())),
            "client": tuple(map(int, f[6].split())), "visible": f[7] == "1",
            "enabled": f[8] == "1",
        }

    def children(self, handle):
        result = []
        for field in self.call("children", handle):
            child, ident, window_class = field.split(":", 2)
            result.append((child, int(ident), window_class))
        return result

    def child(self, handle, ident, window_class=None):
        for child, child_id, child_class in self.children(handle):
            if child_id == ident and (window_class is None or child_class == window_class):
                return child
        raise Failure(f"no child {ident} ({window_class}) in {handle}")

    def command(self, dialog, ident, code=0):
        self.call("command", dialog, ident, code)

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(30)


class Program:
    """One running Ostrelle.exe: started here, or left running by an earlier
    process of the session (then its exit code cannot be had)."""

    def __init__(self, driver, main, process=None):
        self.driver = driver
        self.main = main
        self.process = process
        self.button = driver.child(main, IDC_GIVE_NAMES)

    @classmethod
    def start(cls, wine, driver, executable, cwd):
        known = driver.find(MAIN_CAPTION)
        process = wine.start(executable, cwd)
        return cls(driver, driver.wait_new(MAIN_CAPTION, known), process)

    def running(self):
        if self.process is not None:
            return self.process.poll() is None
        return self.main in self.driver.find(MAIN_CAPTION)

    def exit_code(self, timeout=30):
        check(self.process is not None, "the exit code of a program started elsewhere")
        return self.process.wait(timeout)

    def kill(self):
        if not self.running():
            return
        if self.process is not None:
            self.process.kill()
            self.process.wait(30)
        else:
            self.driver.call("terminate", self.main)


class Harness:
    """Ostrelle.exe and our driver on a display, and the steps a user takes.

    `work_dir` holds the prefix and the session; the program starts in its
    lists/ folder, which holds small fixture lists, and tests save to out/.
    """

    def __init__(self, program, driver, work_dir):
        self.program_path = str(pathlib.Path(program).resolve())
        self.work = pathlib.Path(work_dir).resolve()
        self.work.mkdir(parents=True, exist_ok=True)
        self.shots = self.work / "screenshots"
        self.shots.mkdir(exist_ok=True)
        self.lists = self.work / "lists"
        self.out = self.work / "out"
        shutil.rmtree(self.out, ignore_errors=True)
        self.out.mkdir()
        # Emptied, not made anew: a program left running works in it.
        self.lists.mkdir(exist_ok=True)
        for entry in self.lists.iterdir():
            if entry.is_dir() and not entry.is_symlink():
                shutil.rmtree(entry)
            else:
                entry.unlink()
        self.write_start_lists()
        self.session = session_of(self.work)
        running = self.session.display()
        self.owns_session = running is None
        self.wine = self.session.start() if self.owns_session else self.session.wine(running)
        self.display = self.wine.display
        self.drive_c = self.wine.prefix / "drive_c"
        self.driver = Driver(self.wine, pathlib.Path(driver).resolve(), self.work)
        self.current = None

    def write_start_lists(self):
        self.write_lists(START_FIRST, START_LAST)

    def write_lists(self, first, last, folder=None, frequency="40.000"):
        """Both lists in `folder`, the lists folder unless given."""
        folder = self.lists if folder is None else folder
        (folder / "FIRSTNAMES.TXT").write_bytes(list_bytes(first, frequency))
        (folder / "LASTNAMES.TXT").write_bytes(list_bytes(last, frequency))

    # --- The program under test ---

    def program(self):
        """The running program: the one an earlier process of the session
        left in the lists folder, or one started there now."""
        if self.current is None or not self.current.running():
            self.current = None
            left = self.driver.find(MAIN_CAPTION)
            if len(left) == 1:
                self.current = Program(self.driver, left[0])
            else:
                self.start_program_in(self.lists)
        return self.current

    def start_program_in(self, folder):
        """A program of this process's own, whose exit code can be had."""
        self.end_programs()
        self.current = Program.start(self.wine, self.driver, self.program_path, folder)
        return self.current

    def end_programs(self):
        """Ends this process's program and any an earlier one left."""
        self.forget_program()
        for main in self.driver.find(MAIN_CAPTION):
            Program(self.driver, main).kill()

    def forget_program(self):
        if self.current is not None:
            self.current.kill()
        self.current = None

    # --- Steps of a run, as a user takes them ---

    def press_button(self):
        """Presses the button through a message; returns the new count prompt."""
        known = self.driver.find(COUNT_CAPTION)
        self.driver.call("post", self.program().button, BM_CLICK, 0, 0)
        return self.driver.wait_new(COUNT_CAPTION, known)

    def answer_count(self, prompt, text, keys=False):
        """Puts `text` in the entry and presses OK, or presses Cancel when text
        is None; returns the save dialog that follows. With `keys` the text
        is typed character by character over the selected default, through
        the entry's own handling of keys; otherwise it is set whole."""
        known = self.save_dialogs()
        if text is None:
            self.driver.command(prompt, IDCANCEL)
        else:
            entry = self.driver.child(prompt, PROMPT_ENTRY_ID, "Edit")
            self.driver.call("type" if keys else "settext", entry, text)
            self.driver.command(prompt, IDOK)
        return self.wait_save_dialog(known)

    def save_dialogs(self):
        return [h for h in self.driver.find(SAVE_CAPTION) if self.is_save_dialog(h)]

    def is_save_dialog(self, handle):
        return self.save_name_box(handle) is not None

    def save_name_box(self, dialog):
        """The save dialog's file name box, or None."""
        boxes = {ident: child for child, ident, window_class in self.driver.children(dialog)
                 if window_class == "Edit"}
        return boxes.get(SAVE_NAME_ID, boxes.get(PRE_5_SAVE_NAME_ID))

    def wait_save_dialog(self, known):
        deadline = time.monotonic() + WAIT_MS / 1000
        while time.monotonic() < deadline:
            new = [h for h in self.save_dialogs() if h not in known]
            if new:
                return new[0]
            time.sleep(0.05)
        raise Failure("no save dialog came")

    def save_as(self, dialog, path, confirm_replace=False):
        """Types the path into the name box and presses Save; returns the
        message that follows and its text."""
        known = self.driver.find(MESSAGE_CAPTION)
        name_box = self.save_name_box(dialog)
        self.driver.call("settext", name_box, path)
        known_save = self.driver.find(SAVE_CAPTION)
        self.driver.command(dialog, IDOK)
        if confirm_replace:
            question = self.driver.wait_new(SAVE_CAPTION, known_save)
            self.driver.command(question, IDYES)
        return self.wait_message(known)

    def wait_message(self, known):
        box = self.driver.wait_new(MESSAGE_CAPTION, known)
        return box, self.message_text(box)

    def message_text(self, box):
        return self.driver.info(self.driver.child(box, MESSAGE_TEXT_ID, "Static"))["text"]

    def close_message(self, box):
        self.driver.command(box, IDOK)
        self.driver.call("gone", WAIT_MS, box)

    def run_to_file(self, count_text, name, keys=False):
        """One whole run; returns the closing message and the file's lines.
        `keys`: the count is typed key by key (see answer_count)."""
        path = self.out / name
        dialog = self.answer_count(self.press_button(), count_text, keys)
        box, text = self.save_as(dialog, windows_path(path))
        self.close_message(box)
        return text, self.lines_of(path)

    def lines_of(self, path):
        data = path.read_bytes()
        if not data:
            return []
        check(data.endswith(b"\r\n"), f"{path.name} does not end with CR LF")
        return data[:-2].decode("ascii").split("\r\n")

    def check_no_window(self, *captions):
        deadline = time.monotonic() + ABSENCE_SECONDS
        while time.monotonic() < deadline:
            for caption in captions:
                check(not self.driver.find(caption), f"a {caption!r} window came")
            time.sleep(0.05)

    def wait_box_of(self, owner, known):
        """The new dialog that `owner` shows, such as a message box of the
        save dialog's own; `known` lists the dialogs there were before."""
        deadline = time.monotonic() + WAIT_MS / 1000
        while time.monotonic() < deadline:
            for handle in self.driver.find("*"):
                if handle not in known and self.driver.call("parent", handle)[0] == owner:
                    return handle
            time.sleep(0.05)
        raise Failure(f"no box of {owner} came")

    def wait_until(self, condition, what):
        deadline = time.monotonic() + WAIT_MS / 1000
        while not condition():
            check(time.monotonic() < deadline, f"timed out waiting for {what}")
            time.sleep(0.05)

    def activate(self, handle):
        deadline = time.monotonic() + WAIT_MS / 1000
        while self.driver.call("foreground")[0] != handle:
            check(time.monotonic() < deadline, f"{handle} does not come to the foreground")
            self.driver.call("activate", handle)
            time.sleep(0.05)

    def units(self, left, top, right, bottom):
        """Pixels for the main dialog's dialog units (MS Sans Serif 8, bold)."""
        return tuple(map(int, self.driver.call("units", "MS Sans Serif", 8, 700,
                                               left, top, right, bottom)[0].split()))

    def shot(self, name):
        self.display.screenshot(self.shots / f"{name}.png")

    def crop_shot(self, handle, path):
        """A picture of one window, cut out of the screen."""
        left, top, right, bottom = self.driver.info(handle)["rect"]
        full = path.with_suffix(".full.png")
        self.display.screenshot(full)
        subprocess.run(["convert", str(full), "-crop",
                        f"{right - left}x{bottom - top}+{left}+{top}", "+repage", str(path)],
                       check=True)
        full.unlink()

    def stop(self):
        """Ends the program too, unless the session outlives this process:
        the next process then finds it running, as a user would."""
        if self.owns_session:
            self.forget_program()
        try:
            self.driver.stop()
        finally:
            if self.owns_session:
                self.session.stop()


def main():
    parser = argparse.ArgumentParser(
        description="Starts or stops a display and Wine prefix that GUI test processes share, "
                    "or runs a program there.")
    parser.add_argument("action", choices=("start", "stop", "run"))
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--driver", help="the driver program, to start: brings up Wine's desktop")
    parser.add_argument("program", nargs="*",
                        help="to run: the program and its arguments (after -- when they begin with -)")
    args = parser.parse_intermixed_args()
    if args.action == "run":
        if not args.program:
            parser.error("run needs a program")
        return run_in_session(args.work_dir, args.program[0], args.program[1:])
    if args.action == "start":
        missing = missing_tools()
        if missing:
            print(f"missing: {' '.join(missing)}; install xvfb, xdotool and imagemagick",
                  file=sys.stderr)
            return 1
        if args.driver is None:
            parser.error("start needs --driver")
        start_session(args.work_dir, args.driver)
    else:
        session_of(args.work_dir).stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())

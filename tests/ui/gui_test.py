#!/usr/bin/env python3
"""GUI tests of Ostrelle.exe: the 64-bit build runs under wine64 with Xvfb as
the display and is driven as a user would drive it (see gui_harness.py).
Screenshots of the main dialog, each prompt and each failure are kept in the
work folder's screenshots/.

Each case is a unittest test; CTest runs every case as a test of its own, in
one display and Wine prefix that its fixture starts. Run directly, the script
starts its own:

  gui_test.py --program Ostrelle.exe --driver ostrelle_ui_driver.exe \
      --work-dir DIR [--census-dir DIR] [unittest arguments, e.g. -k focus]
  gui_test.py --list-cases     the cases, one Class.test_name a line

Some faults need root to be set up: a full disk is a 64 KiB tmpfs mounted for
the case, and a read-only file that root could still write is also made
immutable. Those cases skip with the reason where that cannot be done.
"""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import time
import unittest

from gui_harness import (
    BM_CLICK, COUNT_CAPTION, DIALOG, FINISHED, IDC_GIVE_NAMES, IDCANCEL, IDOK, LIST_NAMES,
    MAIN_CAPTION, MESSAGE_CAPTION, NO_FILE, PROMPT_ENTRY_ID, SAVE_CAPTION, SAVE_NAME_ID,
    SAVE_FOLDER_ID, SAVE_TYPE_ID,
    SC_CLOSE, START_FIRST, START_LAST, WAIT_MS, WM_CLOSE, WM_SYSCOMMAND, Driver, Failure, Harness, Program,
    check, check_equal, list_bytes, missing_tools, windows_path, write_list)

FORMER_BYTES = b"FORMER BYTES\r\n"
SC_MINIMIZE, SC_RESTORE = 0xF020, 0xF120
READ_ONLY_NAME = "read_only.TXT"

# Lists of other names, in a folder the program must not read from.
OTHER_FIRST = ["XAVIER"]
OTHER_LAST = ["YOUNG"]

# Sixteen names a list, each with a sixteenth of the slots: two runs of
# thirty lines write the same lines only when they draw with one seed.
MANY_FIRST = ["ABEL", "BORIS", "CYRIL", "DEAN", "EMIL", "FELIX", "GLEN", "HUGO", "IVAN", "JUDE",
              "KURT", "LEON", "MILO", "NOEL", "OTIS", "PAUL"]
MANY_LAST = ["ABBOTT", "BAKER", "CROSS", "DRAKE", "ELLIS", "FINCH", "GRANT", "HAYES", "IRWIN",
             "JONES", "KEMP", "LOWE", "MOSS", "NASH", "OWEN", "PRICE"]
SIXTEENTH = "6.250"

# The caption of the system's own refusal box, which has no caption of ours.
ERROR_CAPTION = "Error"

# What a fault can make of a name list besides new contents.
MISSING, FOLDER, HELD, UNREADABLE = "missing", "a folder", "held open", "unreadable"
# The problems the message names a list with.
CANNOT_OPEN = r"could not be read \(\S[^)]*\)"
NO_NAMES = "holds no names"

SS_ICON, SS_TYPEMASK = 0x3, 0x1F
STM_GETICON = 0x0171


def can_open(path, mode):
    """Whether this user may open `path` in `mode`. Permission bits stop
    neither root nor Wine run by root, so faults made of them are probed."""
    try:
        with open(path, mode):
            return True
    except OSError:
        return False


def set_immutable(path, immutable):
    """Sets or clears the immutable flag, which the kernel enforces against
    root too; returns whether that worked."""
    if not path.exists() or shutil.which("chattr") is None:
        return False
    flag = "+i" if immutable else "-i"
    return subprocess.run(["chattr", flag, str(path)], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def unmount(folder):
    if os.path.ismount(folder):
        if subprocess.run(["umount", str(folder)], stderr=subprocess.DEVNULL).returncode != 0:
            # Something still has it open; detach it now, freed once closed.
            subprocess.run(["umount", "--lazy", str(folder)], check=True)


MIB = 1024 * 1024


def data_size(pid):
    """The process's private writable memory (VmData), in bytes: what the
    data limit counts."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmData:"):
                return int(line.split()[1]) * 1024
    raise Failure(f"no VmData for process {pid}")


def processor_seconds(pid):
    """The processor time the process has used so far, in seconds."""
    with open(f"/proc/{pid}/stat") as stat:
        # The fields after the parenthesised command name; utime and stime
        # are the stat file's 14th and 15th.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def limit_data(pid, size):
    """Sets the process's soft data limit; None lifts it."""
    value = "unlimited" if size is None else str(size)
    subprocess.run(["prlimit", f"--pid={pid}", f"--data={value}:"], check=True)


def snapshot(folder):
    """Every path under `folder` with its bytes, None for a folder."""
    return {str(p.relative_to(folder)): None if p.is_dir() else p.read_bytes()
            for p in sorted(folder.rglob("*"))}



class TestHarness(Harness):
    """The harness with the folders and checks that the cases share."""

    def __init__(self, options):
        super().__init__(options.program, options.driver, options.work_dir)
        self.census_dir = options.census_dir
        self.elsewhere = self.work / "elsewhere"
        self.small_disk = self.work / "small_disk"
        # What an interrupted run may have left that removing cannot undo.
        unmount(self.small_disk)
        set_immutable(self.out / READ_ONLY_NAME, False)
        shutil.rmtree(self.elsewhere, ignore_errors=True)
        self.elsewhere.mkdir()
        write_list(self.elsewhere / "FIRSTNAMES.TXT", OTHER_FIRST)
        write_list(self.elsewhere / "LASTNAMES.TXT", OTHER_LAST)

    def check_names(self, lines, first=START_FIRST, last=START_LAST):
        pattern = re.compile(f"^({'|'.join(first)}) ({'|'.join(last)})$")
        for line in lines:
            check(pattern.match(line), f"unexpected line {line!r}")

    def check_write_refused(self, text, path, former=FORMER_BYTES):
        """`text` is the closing message of a run that could not open `path`,
        which must still hold `former`."""
        check(not text.startswith(FINISHED), f"success reported: {text!r}")
        check(text.startswith("The file could not be written:"), f"no failure in {text!r}")
        check(windows_path(path) in text, f"path missing from {text!r}")
        check(re.search(r"Reason: \S", text), f"no reason in {text!r}")
        check_equal(path.read_bytes(), former, path.name)

    def wait_message(self, known):
        box, text = super().wait_message(known)
        self.check_plain_message(box)
        return box, text

    def check_plain_message(self, box):
        """Every message of the program has one OK button and no icon."""
        shown = []
        for handle, ident, window_class in self.driver.children(box):
            info = self.driver.info(handle)
            if info["visible"]:
                shown.append((handle, ident, window_class, info))
        check_equal([(ident, info["text"]) for _, ident, window_class, info in shown
                     if window_class == "Button"], [(IDOK, "OK")], "the message's buttons")
        icons = [ident for handle, ident, window_class, info in shown
                 if window_class == "Static" and info["style"] & SS_TYPEMASK == SS_ICON
                 and self.driver.call("send", handle, STM_GETICON, 0, 0)[0] != "0"]
        check_equal(icons, [], "icons of the message")

    def restore_lists(self):
        for name in LIST_NAMES:
            path = self.lists / name
            if path.is_dir():
                path.rmdir()
            elif path.exists():
                path.chmod(0o644)
        self.write_start_lists()

    def check_lists_refused(self, faults, problems, shot=None):
        """Spoils the lists as `faults` says (a list's name: its new bytes,
        MISSING, FOLDER, HELD or UNREADABLE) and presses the button. One
        message must name each list of `problems` with its problem, and the
        folder; no prompt may follow and nothing may be written."""
        program = self.program()
        held = []
        try:
            for name, fault in faults.items():
                path = self.lists / name
                if fault == HELD:
                    self.driver.call("hold", windows_path(path))
                    held.append(path)
                elif fault == UNREADABLE:
                    path.chmod(0)
                else:
                    path.unlink()
                    if fault == FOLDER:
                        path.mkdir()
                    elif fault != MISSING:
                        path.write_bytes(fault)
            files_before = sorted(p.name for p in self.out.iterdir())
            known = self.driver.find(MESSAGE_CAPTION)
            self.driver.call("post", program.button, BM_CLICK, 0, 0)
            box, text = self.wait_message(known)
            if shot:
                self.shot(shot)
            for name in LIST_NAMES:
                if name in problems:
                    check(re.search(re.escape(name) + " " + problems[name], text),
                          f"{name} not named as {problems[name]!r} in {text!r}")
                else:
                    check(name not in text, f"{name} named in {text!r}")
            check(windows_path(self.lists).lower() in text.lower(), f"folder missing from {text!r}")
            self.close_message(box)
            self.check_no_window(COUNT_CAPTION, SAVE_CAPTION)
            check_equal(sorted(p.name for p in self.out.iterdir()), files_before, "files written")
            check(self.driver.info(program.main)["enabled"], "main dialog left disabled")
        finally:
            for path in held:
                self.driver.call("release", windows_path(path))
            self.restore_lists()


OPTIONS = None  # the command line's options, set by main()
HARNESS = None  # one per process, shared by its cases


def setUpModule():
    global HARNESS
    missing = missing_tools()
    if missing:
        raise unittest.SkipTest(f"{', '.join(missing)} missing: install xvfb, xdotool and "
                                "imagemagick")
    HARNESS = TestHarness(OPTIONS)


def tearDownModule():
    if HARNESS is not None:
        HARNESS.stop()


class GuiCase(unittest.TestCase):
    """A case on the shared harness. A failed case leaves a screenshot and
    ends the program, so that the next case starts afresh."""

    def setUp(self):
        self.t = HARNESS

    def run(self, result=None):
        result = result if result is not None else self.defaultTestResult()
        problems_before = len(result.failures) + len(result.errors)
        super().run(result)
        if HARNESS is not None and len(result.failures) + len(result.errors) > problems_before:
            HARNESS.shot(f"failed_{self._testMethodName}")
            HARNESS.forget_program()
        return result


class MainDialogTests(GuiCase):
    """The main dialog, its button and how the process ends."""

    def test_main_dialog_has_its_caption_styles_size_and_button(self):
        t = self.t
        program = t.program()
        dialog = t.driver.info(program.main)
        check_equal(dialog["class"], DIALOG, "class")
        check_equal(dialog["text"], "Ostrelle", "caption")
        check_equal(hex(dialog["style"]), hex(0x94C800D4), "style once shown")
        check(dialog["exstyle"] & 0x00010000, "WS_EX_CONTROLPARENT missing")
        # The client area's corner lies 70 dialog units from the screen's, and
        # its size is 201 by 73 units, in MS Sans Serif 8 bold units.
        left, top, _, _ = t.units(70, 70, 70, 70)
        _, _, width, height = t.units(0, 0, 201, 73)
        check_equal(dialog["client"], (left, top, left + width, top + height), "client area")

        children = t.driver.children(program.main)
        check_equal([(ident, cls) for _, ident, cls in children], [(IDC_GIVE_NAMES, "Button")],
                    "controls")
        button = t.driver.info(program.button)
        check_equal(button["text"], "Give Me the Names", "button text")
        check_equal(button["exstyle"], 0, "button extended style")
        # The dialog manager marks the focused push button as the default one.
        check_equal(hex(button["style"] & ~0xF), hex(0x50010000), "button style")
        check(button["style"] & 0xF in (0, 1), "not a push button")
        b_left, b_top, b_right, b_bottom = t.units(5, 25, 195, 50)
        check_equal(button["rect"], (left + b_left, top + b_top, left + b_right, top + b_bottom),
                    "button rectangle")
        t.shot("main_dialog")

    def test_escape_idok_and_other_codes_do_nothing(self):
        t = self.t
        program = t.program()
        t.activate(program.main)
        t.display.xdotool("key", "--clearmodifiers", "Escape")
        t.driver.command(program.main, IDOK, 0)
        t.driver.command(program.main, IDCANCEL, 0)
        t.driver.command(program.main, IDC_GIVE_NAMES, 2)
        t.driver.command(program.main, IDC_GIVE_NAMES, 5)
        t.check_no_window(COUNT_CAPTION)
        check(program.running() and t.driver.info(program.main)["visible"], "main dialog gone")
        # Code 1, as an accelerator sends it, starts a run.
        known = t.driver.find(COUNT_CAPTION)
        t.driver.command(program.main, IDC_GIVE_NAMES, 1)
        prompt = t.driver.wait_new(COUNT_CAPTION, known)
        box, _ = t.save_as(t.answer_count(prompt, None), windows_path(t.out / "code1.TXT"))
        t.close_message(box)

    def test_focus_comes_back_to_the_button_after_switching_away(self):
        t = self.t
        program = t.program()
        t.activate(program.main)
        check_equal(t.driver.call("focus", program.main)[1], program.button, "focus at start")
        own = t.driver.call("ownwindow")[0]
        t.activate(own)
        t.activate(program.main)
        deadline = time.monotonic() + 5
        while t.driver.call("focus", program.main)[1] != program.button:
            check(time.monotonic() < deadline, "focus not back on the button")
            time.sleep(0.05)

    def test_waiting_main_dialog_leaves_the_processor_to_other_programs(self):
        t = self.t
        program = t.start_program_in(t.lists)
        pid = program.process.pid  # Wine runs the program in the process it started
        # The main loop polls its queue; between polls it must sleep, or the
        # program would keep a processor busy while it only waits.
        seconds = 3
        time.sleep(1)
        before = processor_seconds(pid)
        time.sleep(seconds)
        used = processor_seconds(pid) - before
        check(used < seconds / 10, f"{used:.2f} s of processor time in {seconds} s of waiting")

    def test_closing_while_a_run_waits_in_a_prompt_ends_with_exit_code_0(self):
        t = self.t
        for stage in ("count prompt", "save dialog"):
            program = t.start_program_in(t.lists)
            prompt = t.press_button()
            dialog = t.answer_count(prompt, "2") if stage == "save dialog" else None
            t.driver.call("post", program.main, WM_SYSCOMMAND, SC_CLOSE, 0)
            t.driver.call("gone", WAIT_MS, program.main)
            check(program.running(), f"process ended before the run did ({stage})")
            if dialog is None:
                dialog = t.answer_count(prompt, "2")
            name = f"after_close_in_{stage.replace(' ', '_')}.TXT"
            box, _ = t.save_as(dialog, windows_path(t.out / name))
            t.close_message(box)
            check_equal(program.exit_code(), 0, f"exit code ({stage})")
            check_equal(len(t.lines_of(t.out / name)), 2, f"lines ({stage})")
            t.forget_program()

    def test_alt_f4_ends_with_exit_code_0(self):
        t = self.t
        program = t.start_program_in(t.lists)
        t.activate(program.main)
        t.display.xdotool("key", "--clearmodifiers", "alt+F4")
        check_equal(program.exit_code(), 0, "exit code")
        t.forget_program()

    def test_system_commands_reach_the_system_and_close_whatever_their_low_bits(self):
        t = self.t
        program = t.start_program_in(t.lists)
        # Commands other than closing are the system's to carry out.
        shown = t.driver.info(program.main)["rect"]
        t.driver.call("send", program.main, WM_SYSCOMMAND, SC_MINIMIZE, 0)
        t.wait_until(lambda: t.driver.info(program.main)["rect"] != shown, "the main dialog minimized")
        t.driver.call("send", program.main, WM_SYSCOMMAND, SC_RESTORE, 0)
        t.wait_until(lambda: t.driver.info(program.main)["rect"] == shown, "the main dialog restored")
        # The system keeps its own bits in the low four of the command, as a
        # double-click on the window's icon sends it.
        t.driver.call("post", program.main, WM_SYSCOMMAND, SC_CLOSE | 3, 0)
        check_equal(program.exit_code(), 0, "exit code")
        t.forget_program()

    def test_close_sent_by_another_program_ends_with_exit_code_0(self):
        t = self.t
        program = t.start_program_in(t.lists)
        # As task managers and automation tools close a window: sent, so the
        # program handles it inside its wait for messages.
        t.driver.call("send", program.main, WM_SYSCOMMAND, SC_CLOSE, 0)
        t.driver.call("gone", WAIT_MS, program.main)
        try:
            check_equal(program.exit_code(timeout=10), 0, "exit code")
        except subprocess.TimeoutExpired:
            raise Failure("the process still runs with its dialog gone") from None
        t.forget_program()

    def test_platform_outside_nt_family_is_refused_with_exit_code_255(self):
        t = self.t
        t.end_programs()
        key = r"HKCU\Software\Wine\AppDefaults\Ostrelle.exe"
        t.wine.reg_add(key, "Version", "win98")
        try:
            known = t.driver.find("Error")
            process = t.wine.start(t.program_path, t.lists)
            try:
                box = t.driver.wait_new("Error", known)
                check_equal(t.message_text(box), "Win98 No Support", "message")
                t.check_plain_message(box)
                check(not t.driver.find(MAIN_CAPTION), "main dialog shown")
                t.shot("unsupported_platform")
                t.driver.command(box, IDOK)
                check_equal(process.wait(30), 255, "exit code")
            finally:
                if process.poll() is None:
                    process.kill()
        finally:
            t.wine.reg_delete(key)

    def test_nt_version_before_5_runs_the_program(self):
        t = self.t
        t.end_programs()
        # Wine tells a program the version its AppDefaults name; the driver is
        # told the same, so that the case sees the setting take hold.
        driver = pathlib.Path(OPTIONS.driver).resolve()
        keys = [rf"HKCU\Software\Wine\AppDefaults\{name}"
                for name in ("Ostrelle.exe", driver.name)]
        for key in keys:
            t.wine.reg_add(key, "Version", "nt40")
        try:
            probe = Driver(t.wine, driver, t.work)
            try:
                check_equal(probe.call("osversion")[0], "4.0 2", "the version a program is told")
            finally:
                probe.stop()
            known = t.driver.find(ERROR_CAPTION)

            def refusals():
                return [h for h in t.driver.find(ERROR_CAPTION) if h not in known]

            process = t.wine.start(t.program_path, t.lists)
            try:
                t.wait_until(lambda: t.driver.find(MAIN_CAPTION) or refusals(),
                             "the main dialog or a refusal")
                check(not refusals(), "Windows NT 4.0 refused: "
                      + ", ".join(t.message_text(box) for box in refusals()))
                t.current = Program(t.driver, t.driver.find(MAIN_CAPTION)[0], process)
                _, lines = t.run_to_file("3", "nt4.TXT")
                check_equal(len(lines), 3, "lines")
                t.check_names(lines)
            finally:
                # Later cases want a program told the version of today.
                t.forget_program()
                if process.poll() is None:
                    process.kill()
        finally:
            for key in keys:
                t.wine.reg_delete(key)

    def test_main_dialog_stays_shown_while_a_run_waits_in_its_prompts(self):
        t = self.t
        program = t.program()
        place = t.driver.info(program.main)["rect"]

        def check_shown(stage):
            info = t.driver.info(program.main)
            check(info["visible"], f"main dialog hidden at the {stage}")
            check_equal(info["rect"], place, f"main dialog's place at the {stage}")

        prompt = t.press_button()
        check_shown("count prompt")
        dialog = t.answer_count(prompt, "2")
        check_shown("save dialog")
        known = t.driver.find(MESSAGE_CAPTION)
        known_save = t.save_dialogs()
        t.driver.command(dialog, IDCANCEL)
        box, _ = t.wait_message(known)
        check_shown("message after a Cancel")
        t.close_message(box)
        box, _ = t.save_as(t.wait_save_dialog(known_save), windows_path(t.out / "shown.TXT"))
        check_shown("closing message")
        t.close_message(box)
        check_shown("end of the run")


class RunTests(GuiCase):
    """Whole runs: the prompts, the counts, the files written, nested runs."""

    def test_mouse_click_and_enter_give_ten_names(self):
        t = self.t
        program = t.program()
        t.activate(program.main)
        left, top, right, bottom = t.driver.info(program.button)["rect"]
        known = t.driver.find(COUNT_CAPTION)
        t.display.xdotool("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "1")
        prompt = t.driver.wait_new(COUNT_CAPTION, known)

        box = t.driver.info(prompt)
        check_equal(box["rect"][:2], (60, 60), "count prompt corner")
        check_equal([(i, c) for _, i, c in t.driver.children(prompt)],
                    [(101, "Edit"), (IDOK, "Button"), (IDCANCEL, "Button"), (102, "Static")],
                    "count prompt controls")
        texts = {i: t.driver.info(h)["text"] for h, i, _ in t.driver.children(prompt)}
        check_equal(texts, {101: "10", IDOK: "OK", IDCANCEL: "Cancel",
                            102: "How many names do you want?"}, "count prompt texts")
        # Moved to its corner, the box keeps the size its template gives, so
        # that the user sees every control whole.
        c_left, c_top, c_right, c_bottom = box["client"]
        for handle, ident, _ in t.driver.children(prompt):
            left, top, right, bottom = t.driver.info(handle)["rect"]
            check(c_left <= left < right <= c_right and c_top <= top < bottom <= c_bottom,
                  f"control {ident} at {(left, top, right, bottom)} outside the count prompt's "
                  f"client area {box['client']}")
        entry = t.driver.child(prompt, PROMPT_ENTRY_ID)
        check_equal(t.driver.call("focus", prompt)[1], entry, "focus")
        check(t.driver.info(program.main)["enabled"], "main dialog disabled by the count prompt")
        t.shot("count_prompt")

        t.activate(prompt)
        known_save = t.save_dialogs()
        t.display.xdotool("key", "--clearmodifiers", "Return")
        dialog = t.wait_save_dialog(known_save)
        check_equal(t.driver.info(dialog)["rect"][:2], (100, 100), "save dialog corner")
        check(t.driver.info(program.main)["enabled"], "main dialog disabled by the save dialog")
        t.shot("save_dialog")

        path = windows_path(t.out / "enter.TXT")
        box, text = t.save_as(dialog, path)
        check_equal(text, FINISHED + path, "closing message")
        check(not t.driver.info(program.main)["enabled"], "main dialog enabled during a message")
        t.shot("closing_message")
        t.close_message(box)
        lines = t.lines_of(t.out / "enter.TXT")
        check_equal(len(lines), 10, "lines")
        t.check_names(lines)

    def test_typed_counts_give_their_number_of_names(self):
        t = self.t
        cases = [  # (typed text or None for Cancel, lines)
            ("25 names", 25), ("  25 names", 25), ("12.5", 12), ("13.5", 14), ("1e3", 1000),
            ("abc", 0), ("", 0), (None, 0), ("-7", 0), ("1,000", 1), ("32767", 32767),
            ("40000", 32767), ("0", 0), ("1", 1), ("32768", 32767), ("-1", 0), ("1e30", 32767),
            ("&HFFFF", 0),  # 16 bits with the top one set: -1
            # The whole entry counts, up to its 255th character.
            (" " * 254 + "7", 7), (" " * 254 + "12", 1),
        ]
        failures = []
        for number, (typed, expected) in enumerate(cases):
            name = f"count{number}.TXT"
            text, lines = t.run_to_file(typed, name)
            if text != FINISHED + windows_path(t.out / name):
                failures.append(f"{typed!r}: message {text!r}")
            if len(lines) != expected:
                failures.append(f"{typed!r}: {len(lines)} lines, expected {expected}")
            t.check_names(lines)
        check(not failures, "; ".join(failures))

    def test_counts_typed_key_by_key_give_their_number_of_names(self):
        t = self.t
        # Each key goes through the entry's own handling, which must let every
        # character of a count through: signs, points and words too.
        cases = [("25 names", 25), ("-3", 0), ("12.5", 12), ("1e2", 100)]
        failures = []
        for number, (typed, expected) in enumerate(cases):
            _, lines = t.run_to_file(typed, f"keys{number}.TXT", keys=True)
            if len(lines) != expected:
                failures.append(f"{typed!r}: {len(lines)} lines, expected {expected}")
            t.check_names(lines)
        check(not failures, "; ".join(failures))

    def test_runs_a_second_apart_write_different_names(self):
        t = self.t
        t.write_lists(MANY_FIRST, MANY_LAST, frequency=SIXTEENTH)
        later = []
        try:
            # The first run of a program started now, whose draws begin where
            # those of a program started anew would without a seed.
            t.start_program_in(t.lists)
            _, first = t.run_to_file("30", "first_run.TXT")
            # Each run seeds from the time of day after its press, so a later
            # seed comes more than a second after the first, in the same
            # program and in a program started anew.
            for name, restart in [("second_run.TXT", False), ("restarted_run.TXT", True)]:
                time.sleep(1.1)
                if restart:
                    t.start_program_in(t.lists)
                _, lines = t.run_to_file("30", name)
                later.append((name, lines))
        finally:
            t.restore_lists()
        t.check_names(first, MANY_FIRST, MANY_LAST)
        for name, lines in later:
            t.check_names(lines, MANY_FIRST, MANY_LAST)
            check(first != lines, f"{name}, a second after the first run, has its names: {first}")

    def test_closing_message_shows_a_path_beyond_ascii_as_saved(self):
        t = self.t
        name = "café.TXT"
        code_page = t.driver.call("acp")[0]
        try:
            name.encode(f"cp{code_page}")
        except (LookupError, UnicodeEncodeError):
            self.skipTest(f"the prefix's ANSI code page {code_page} has no {name!r}")
        path = t.out / name
        text, lines = t.run_to_file("3", name)
        check_equal(text, FINISHED + windows_path(path), "closing message")
        check_equal(len(lines), 3, "lines")

    def test_lists_changed_or_removed_between_runs_are_read_anew(self):
        t = self.t
        _, lines = t.run_to_file("5", "before_change.TXT")
        t.check_names(lines)
        try:
            t.write_lists(OTHER_FIRST, OTHER_LAST)
            _, lines = t.run_to_file("5", "after_change.TXT")
            t.check_names(lines, OTHER_FIRST, OTHER_LAST)
        finally:
            t.restore_lists()
        _, lines = t.run_to_file("5", "changed_back.TXT")
        t.check_names(lines)
        # A list removed after a good run is missed by the next.
        t.check_lists_refused({"FIRSTNAMES.TXT": MISSING}, {"FIRSTNAMES.TXT": CANNOT_OPEN})

    def test_escape_in_count_prompt_gives_no_names(self):
        t = self.t
        prompt = t.press_button()
        t.activate(prompt)
        known = t.save_dialogs()
        t.display.xdotool("key", "--clearmodifiers", "Escape")
        dialog = t.wait_save_dialog(known)
        box, _ = t.save_as(dialog, windows_path(t.out / "escape.TXT"))
        t.close_message(box)
        check_equal((t.out / "escape.TXT").read_bytes(), b"", "file after Escape")

    def test_cancelled_save_dialog_comes_back_until_a_file_is_chosen(self):
        t = self.t
        dialog = t.answer_count(t.press_button(), "4")
        # More Cancels than a retry loop that gave up after a few would take.
        for attempt in range(6):
            known = t.driver.find(MESSAGE_CAPTION)
            known_save = t.save_dialogs()
            t.driver.command(dialog, IDCANCEL)
            box, text = t.wait_message(known)
            check_equal(text, NO_FILE, f"message after cancel {attempt + 1}")
            if attempt == 0:
                t.shot("no_file_message")
            t.close_message(box)
            dialog = t.wait_save_dialog(known_save)
            info = t.driver.info(dialog)
            check_equal(info["rect"][:2], (100, 100), "save dialog corner again")
            check_equal(t.driver.info(t.driver.child(dialog, SAVE_NAME_ID, "Edit"))["text"], "",
                        "file name")
            folder = t.driver.info(t.driver.child(dialog, 1137, "ComboBox"))["text"]
            check("(C:)" in folder, f"save dialog opened in {folder!r}")
        # A bare name lands in c:\ with the default extension.
        for old in t.drive_c.glob("bare.*"):
            old.unlink()
        box, text = t.save_as(dialog, "bare")
        t.close_message(box)
        saved = list(t.drive_c.glob("bare.*"))
        check_equal([p.name.lower() for p in saved], ["bare.txt"], "saved file")
        check(text.startswith(FINISHED), f"closing message {text!r}")
        check_equal(text[len(FINISHED):].lower(), "c:\\bare.txt", "path in the closing message")
        check_equal(len(t.lines_of(saved[0])), 4, "lines")

    def test_prompts_open_at_fixed_places_wherever_the_main_dialog_is(self):
        t = self.t
        program = t.program()
        original = t.driver.info(program.main)["rect"]
        try:
            for corner in ((420, 330), (5, 500)):
                t.driver.call("move", program.main, *corner)
                check_equal(t.driver.info(program.main)["rect"][:2], corner, "main dialog moved")
                prompt = t.press_button()
                check_equal(t.driver.info(prompt)["rect"][:2], (60, 60), "count prompt corner")
                dialog = t.answer_count(prompt, "1")
                check_equal(t.driver.info(dialog)["rect"][:2], (100, 100), "save dialog corner")
                box, _ = t.save_as(dialog, windows_path(t.out / "moved.TXT"), confirm_replace=(
                    (t.out / "moved.TXT").exists()))
                t.close_message(box)
        finally:
            t.driver.call("move", program.main, original[0], original[1])

    def test_save_dialog_offers_one_file_type_for_txt_files(self):
        t = self.t
        folder = t.out / "types"
        folder.mkdir()
        for name in ("first.TXT", "second.TXT", "other.dat", "other.log"):
            (folder / name).write_bytes(FORMER_BYTES)
        dialog = t.answer_count(t.press_button(), "2")
        type_box = t.driver.child(dialog, SAVE_TYPE_ID, "ComboBox")
        check_equal(t.driver.call("items", type_box), ["TEXT"], "file types")
        # That type lists the *.TXT files of a folder and nothing else.
        t.driver.call("settext", t.driver.child(dialog, SAVE_NAME_ID, "Edit"),
                      windows_path(folder))
        t.driver.command(dialog, IDOK)
        folder_box = t.driver.child(dialog, SAVE_FOLDER_ID, "ComboBox")
        t.wait_until(lambda: t.driver.info(folder_box)["text"] == "types", "the folder to open")
        files = next(handle for handle, _, window_class in t.driver.children(dialog)
                     if window_class == "SysListView32")
        t.wait_until(lambda: t.driver.call("listcount", files)[0] != "0", "the folder's files")
        time.sleep(0.3)  # a listing that shows more would have shown it by now
        check_equal(t.driver.call("listcount", files)[0], "2", "files listed")
        box, _ = t.save_as(dialog, "chosen")
        t.close_message(box)
        check_equal(len(t.lines_of(folder / "chosen.txt")), 2, "lines")

    def test_saving_elsewhere_keeps_reading_lists_from_the_start_folder(self):
        t = self.t
        dialog = t.answer_count(t.press_button(), "5")
        box, _ = t.save_as(dialog, windows_path(t.elsewhere / "saved.TXT"))
        t.close_message(box)
        t.check_names(t.lines_of(t.elsewhere / "saved.TXT"))
        # The other folder holds lists of other names: the next run must not
        # read them.
        _, lines = t.run_to_file("20", "after_elsewhere.TXT")
        check_equal(len(lines), 20, "lines")
        t.check_names(lines)

    def test_second_press_during_count_prompt_starts_a_nested_run(self):
        t = self.t
        program = t.program()
        outer = t.press_button()
        check(t.driver.info(program.main)["enabled"], "main dialog disabled")
        inner = t.press_button()
        check(t.driver.info(outer)["visible"], "outer prompt gone")
        dialog = t.answer_count(inner, "3")
        box, _ = t.save_as(dialog, windows_path(t.out / "inner.TXT"))
        t.close_message(box)
        check(t.driver.info(outer)["visible"], "outer prompt gone after the nested run")
        dialog = t.answer_count(outer, "5")
        box, _ = t.save_as(dialog, windows_path(t.out / "outer.TXT"))
        t.close_message(box)
        check_equal(len(t.lines_of(t.out / "inner.TXT")), 3, "nested run's lines")
        check_equal(len(t.lines_of(t.out / "outer.TXT")), 5, "outer run's lines")

    def test_nested_run_in_save_dialog_sets_the_count_the_outer_run_writes(self):
        t = self.t
        # While the save dialog is open, Wine's dialog makes the folder it shows
        # (c:\) the current directory, so a run nested there reads its lists
        # from c:\; OFN_NOCHANGEDIR puts the directory back afterwards. The
        # lists there hold other names, which tell the folders apart.
        t.write_lists(OTHER_FIRST, OTHER_LAST, t.drive_c)
        try:
            outer_dialog = t.answer_count(t.press_button(), "5")
            inner_dialog = t.answer_count(t.press_button(), "2")
            box, _ = t.save_as(inner_dialog, windows_path(t.out / "inner2.TXT"))
            t.close_message(box)
            box, _ = t.save_as(outer_dialog, windows_path(t.out / "outer2.TXT"))
            t.close_message(box)
        finally:
            for name in ("FIRSTNAMES.TXT", "LASTNAMES.TXT"):
                (t.drive_c / name).unlink()
        inner = t.lines_of(t.out / "inner2.TXT")
        outer = t.lines_of(t.out / "outer2.TXT")
        check_equal(len(inner), 2, "nested run's lines")
        check_equal(len(outer), 2, "outer run's lines")
        t.check_names(inner, OTHER_FIRST, OTHER_LAST)
        # The outer run draws from the lists it loaded before.
        t.check_names(outer)
        # The directory is back: the next run reads the start folder's lists.
        _, lines = t.run_to_file("3", "after_nested.TXT")
        check_equal(len(lines), 3, "lines after the nested runs")
        t.check_names(lines)

    def test_census_lists_give_real_names(self):
        t = self.t
        census = pathlib.Path(t.census_dir)
        first, last = census / "dist.male.first", census / "dist.all.last"
        if not (first.exists() and last.exists()):
            self.skipTest(f"census lists not found in {census}")
        folder = t.work / "census"
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir()
        # Linked, not copied: the lists stay where they are kept.
        (folder / "FIRSTNAMES.TXT").symlink_to(first)
        (folder / "LASTNAMES.TXT").symlink_to(last)
        t.start_program_in(folder)
        _, lines = t.run_to_file("25", "census.TXT")
        check_equal(len(lines), 25, "lines")
        first_names = {l[:15].strip() for l in first.read_text().splitlines()}
        last_names = {l[:15].strip() for l in last.read_text().splitlines()}
        for line in lines:
            given, _, family = line.partition(" ")
            check(given in first_names and family in last_names, f"{line!r} not from the lists")
        t.forget_program()


# The ways a window is closed, each as (name, what it does to the window).
# The close box and Close on the system menu arrive as the one system command
# they send; another program posts WM_CLOSE, as task bars and automation do.
def press_key(key):
    def close(t, window):
        t.activate(window)
        # The keys go to the thread's active window: wait until it is this one.
        t.wait_until(lambda: t.driver.call("focus", window)[0] == window, "the window active")
        t.display.xdotool("key", "--clearmodifiers", key)
    return close


def post(message, w_param=0):
    def close(t, window):
        t.driver.call("post", window, message, w_param, 0)
    return close


ENTER = ("Enter", press_key("Return"))
ESCAPE = ("Escape", press_key("Escape"))
CLOSE_BOX = ("its close box", post(WM_SYSCOMMAND, SC_CLOSE))
ALT_F4 = ("Alt+F4", press_key("alt+F4"))
CLOSE_FROM_ANOTHER_PROGRAM = ("WM_CLOSE from another program", post(WM_CLOSE))


class ClosingTests(GuiCase):
    """Every way a user or another program closes each window of a run, what
    each gives, that each window comes in front of other programs' windows,
    and where the focus goes when the run is over."""

    def start_run_from_another_window(self):
        """Presses the button while the driver's own window, another
        program's, is in front; returns the count prompt, which comes in
        front of it, and that window."""
        t = self.t
        front = t.driver.call("ownwindow")[0]
        t.activate(front)
        prompt = t.press_button()
        t.wait_until(lambda: t.driver.call("foreground")[0] == prompt, "the count prompt in front")
        return prompt, front

    def check_run_over(self, program, front):
        """The window that was in front when the run started, another
        program's, is in front again, and the main dialog can be activated."""
        t = self.t
        t.wait_until(lambda: t.driver.call("foreground")[0] == front, "the other program's window in front again")
        t.activate(program.main)
        check_equal(t.driver.call("focus", program.main)[0], program.main, "the main dialog's thread's active window")

    def test_each_way_of_closing_the_count_prompt_gives_its_count_and_the_save_dialog(self):
        t = self.t
        program = t.program()
        rows = [(ENTER, 10), (ESCAPE, 0), (CLOSE_BOX, 0), (ALT_F4, 0), (CLOSE_FROM_ANOTHER_PROGRAM, 0)]
        for (way, close), lines in rows:
            with self.subTest(way=way):
                prompt, front = self.start_run_from_another_window()
                known = t.save_dialogs()
                close(t, prompt)
                t.driver.call("gone", WAIT_MS, prompt)
                dialog = t.wait_save_dialog(known)
                check_equal(t.driver.info(dialog)["rect"][:2], (100, 100), f"save dialog corner ({way})")
                t.wait_until(lambda: t.driver.call("foreground")[0] == dialog, f"the save dialog in front ({way})")
                name = "prompt_closed_by_%s.TXT" % re.sub(r"\W+", "_", way)
                box, text = t.save_as(dialog, windows_path(t.out / name),
                                      confirm_replace=(t.out / name).exists())
                check(text.startswith(FINISHED), f"closing message {text!r} ({way})")
                t.close_message(box)
                check_equal(len(t.lines_of(t.out / name)), lines, f"lines ({way})")
                self.check_run_over(program, front)

    def test_each_way_of_closing_the_save_dialog_says_no_file_and_brings_it_back(self):
        t = self.t
        program = t.program()
        prompt, front = self.start_run_from_another_window()
        dialog = t.answer_count(prompt, "3")
        for way, close in (ESCAPE, CLOSE_BOX, ALT_F4, CLOSE_FROM_ANOTHER_PROGRAM):
            with self.subTest(way=way):
                known = t.driver.find(MESSAGE_CAPTION)
                known_save = t.save_dialogs()
                close(t, dialog)
                box, text = t.wait_message(known)
                check_equal(text, NO_FILE, f"message after {way}")
                t.wait_until(lambda: t.driver.call("foreground")[0] == box, f"the message in front ({way})")
                check(not t.driver.info(program.main)["enabled"], f"main dialog enabled under the message ({way})")
                t.close_message(box)
                dialog = t.wait_save_dialog(known_save)
                check_equal(t.driver.info(dialog)["rect"][:2], (100, 100), f"save dialog corner again ({way})")
        box, _ = t.save_as(dialog, windows_path(t.out / "after_closed_save_dialogs.TXT"),
                           confirm_replace=(t.out / "after_closed_save_dialogs.TXT").exists())
        t.close_message(box)
        check_equal(len(t.lines_of(t.out / "after_closed_save_dialogs.TXT")), 3, "lines")
        self.check_run_over(program, front)

    def test_each_way_of_closing_the_closing_message_ends_the_run(self):
        t = self.t
        program = t.program()
        # Enter is left out: under Wine the box's OK button has the focus, yet
        # a Return typed there does not reach it.
        # The close box first: under Wine a key typed into the first closing
        # message of a program's life was lost, whichever key it was.
        for way, close in (CLOSE_BOX, ESCAPE, ALT_F4, CLOSE_FROM_ANOTHER_PROGRAM):
            with self.subTest(way=way):
                prompt, front = self.start_run_from_another_window()
                dialog = t.answer_count(prompt, "2")
                name = "message_closed_by_%s.TXT" % re.sub(r"\W+", "_", way)
                box, text = t.save_as(dialog, windows_path(t.out / name), confirm_replace=(t.out / name).exists())
                t.wait_until(lambda: t.driver.call("foreground")[0] == box, f"the message in front ({way})")
                close(t, box)
                t.driver.call("gone", WAIT_MS, box)
                self.check_run_over(program, front)
                check_equal(len(t.lines_of(t.out / name)), 2, f"lines ({way})")
                check(program.running(), f"the program ended with the message ({way})")

    def test_a_close_from_another_program_leaves_the_main_dialog_open(self):
        t = self.t
        program = t.program()
        # WM_CLOSE reaches a dialog as IDCANCEL, which does nothing; only the
        # system's close command ends the program.
        CLOSE_FROM_ANOTHER_PROGRAM[1](t, program.main)
        t.check_no_window(COUNT_CAPTION, SAVE_CAPTION, MESSAGE_CAPTION)
        check(program.running(), "the program ended")
        check(t.driver.info(program.main)["visible"], "the main dialog hidden")
        # The dialog still answers its button with a whole run.
        text, lines = t.run_to_file("2", "after_a_close.TXT")
        check_equal(text, FINISHED + windows_path(t.out / "after_a_close.TXT"), "closing message")
        check_equal(len(lines), 2, "lines after the close")


class FaultTests(GuiCase):
    """Unusable lists and outputs: a message that says what failed, never
    success, and nothing lost."""

    def test_unusable_name_lists_give_one_message_and_no_prompt(self):
        t = self.t
        cases = [  # (what becomes of the lists, the problem the message names each with)
            ({"LASTNAMES.TXT": MISSING}, {"LASTNAMES.TXT": CANNOT_OPEN}),
            ({"FIRSTNAMES.TXT": b""}, {"FIRSTNAMES.TXT": NO_NAMES}),
            ({"LASTNAMES.TXT": b"   \r\n\r\n", "FIRSTNAMES.TXT": MISSING},
             {"LASTNAMES.TXT": NO_NAMES, "FIRSTNAMES.TXT": CANNOT_OPEN}),
            # Blank names that do claim slots give nothing to draw either.
            ({"FIRSTNAMES.TXT": list_bytes(["", " ", "   "])}, {"FIRSTNAMES.TXT": NO_NAMES}),
            ({"LASTNAMES.TXT": HELD}, {"LASTNAMES.TXT": CANNOT_OPEN}),
            ({"FIRSTNAMES.TXT": FOLDER}, {"FIRSTNAMES.TXT": CANNOT_OPEN}),
        ]
        for faults, problems in cases:
            t.check_lists_refused(faults, problems,
                                  shot="unusable_lists_message" if len(problems) == 2 else None)
        # With the lists back, the next run works again.
        _, lines = t.run_to_file("3", "lists_back.TXT")
        check_equal(len(lines), 3, "lines once the lists are back")

    def test_name_list_without_read_permission_gives_its_message(self):
        t = self.t
        path = t.lists / "FIRSTNAMES.TXT"
        path.chmod(0)
        try:
            readable = can_open(path, "rb")
        finally:
            path.chmod(0o644)
        if readable:
            self.skipTest("this user may read files without read permission (root does)")
        t.check_lists_refused({"FIRSTNAMES.TXT": UNREADABLE}, {"FIRSTNAMES.TXT": CANNOT_OPEN})

    def test_unwritable_output_gives_failure_message_and_keeps_former_bytes(self):
        t = self.t
        held = t.out / "held.TXT"
        held.write_bytes(FORMER_BYTES)
        t.driver.call("hold", windows_path(held))
        try:
            dialog = t.answer_count(t.press_button(), "5")
            box, text = t.save_as(dialog, windows_path(held), confirm_replace=True)
            t.shot("write_failure_message")
            t.close_message(box)
        finally:
            t.driver.call("release", windows_path(held))
        t.check_write_refused(text, held)

    def test_read_only_output_gives_failure_message_and_keeps_former_bytes(self):
        t = self.t
        path = t.out / READ_ONLY_NAME
        path.write_bytes(FORMER_BYTES)
        path.chmod(0o444)  # how Wine keeps a file's read-only attribute
        immutable = False
        try:
            if can_open(path, "ab"):
                # Root may write read-only files, and Wine run by root does; the
                # immutable flag stops root too, with the same refusal.
                immutable = set_immutable(path, True)
                if not immutable or can_open(path, "ab"):
                    self.skipTest("this user may write read-only files (root does) and the "
                                  "file cannot be made immutable here")
            dialog = t.answer_count(t.press_button(), "5")
            box, text = t.save_as(dialog, windows_path(path), confirm_replace=True)
            t.close_message(box)
        finally:
            if immutable:
                set_immutable(path, False)
            path.chmod(0o644)
        t.check_write_refused(text, path)

    def test_save_dialog_refuses_paths_that_name_no_file_and_nothing_is_written(self):
        t = self.t
        folder = t.out / "refused"
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir()
        (folder / "names1.TXT").write_bytes(FORMER_BYTES)
        (folder / "inner").mkdir()
        before = snapshot(folder)
        cases = [  # (typed after the folder, the dialog's refusal or the folder it then shows)
            (r"missing\names.TXT", "Path does not exist", None),
            # Wildcards make a filter of the name; the list then shows names1.TXT.
            ("names*.TXT", None, "refused"),
            ("names?.TXT", None, "refused"),
            ("na|mes.TXT", "cannot contain", None),
            # A folder's name opens the folder.
            ("inner", None, "inner"),
        ]
        dialog = t.answer_count(t.press_button(), "4")
        name_box = t.driver.child(dialog, SAVE_NAME_ID, "Edit")
        folder_box = t.driver.child(dialog, SAVE_FOLDER_ID, "ComboBox")

        def shown():
            return t.driver.info(folder_box)["text"], t.driver.info(name_box)["text"]

        def enter(text):
            t.driver.call("settext", name_box, text)
            t.driver.command(dialog, IDOK)

        for typed, refusal, shown_folder in cases:
            # Each row starts in c:\, so that a path the dialog takes as a folder
            # or a filter shows by opening another folder.
            if "(C:)" not in shown()[0]:
                enter("C:\\")
                t.wait_until(lambda: "(C:)" in shown()[0] and shown()[1] == "", "the dialog in c:\\")
            known = t.driver.find("*")
            enter(windows_path(folder) + "\\" + typed)
            if refusal:
                box = t.wait_box_of(dialog, known)
                text = t.message_text(box)
                check(refusal in text, f"{typed!r}: the dialog said {text!r}")
                t.driver.command(box, IDOK)
                t.driver.call("gone", WAIT_MS, box)
            else:
                t.wait_until(lambda: shown() == (shown_folder, ""), f"{typed!r} to open {shown_folder}")
            t.check_no_window(MESSAGE_CAPTION)
            check(t.driver.info(dialog)["visible"], f"{typed!r}: the save dialog closed")
            check_equal(snapshot(folder), before, f"{typed!r}: files")
        # The dialog shows the folder it opened, and a bare name is saved there.
        box, text = t.save_as(dialog, "inside")
        t.close_message(box)
        check_equal(text.lower(), (FINISHED + windows_path(folder / "inner" / "inside.txt")).lower(),
                    "closing message")
        check_equal(len(t.lines_of(folder / "inner" / "inside.txt")), 4, "lines")
        check_equal((folder / "names1.TXT").read_bytes(), FORMER_BYTES, "names1.TXT")

    def test_running_out_of_memory_stops_the_run_with_a_message_and_gives_it_back(self):
        t = self.t
        if shutil.which("prlimit") is None:
            self.skipTest("prlimit (util-linux) is needed to limit the program's memory")
        program = t.start_program_in(t.lists)
        pid = program.process.pid  # Wine runs the program in the process it started
        # Room for less than the surname table (5.7 MB), the run's first.
        # Twice: a run that had kept its memory would leave less the second
        # time.
        for room, what in [(2 * MIB, "first run"), (2 * MIB, "second run")]:
            before = data_size(pid)
            # Only the soft limit, which may be raised again afterwards.
            limit_data(pid, before + room)
            try:
                known = t.driver.find(MESSAGE_CAPTION)
                t.driver.call("post", program.button, BM_CLICK, 0, 0)
                box, text = t.wait_message(known)
                t.shot("out_of_memory_message")
                t.close_message(box)
            finally:
                limit_data(pid, None)
            check(program.running(), f"{what}: the process ended")
            check(not text.startswith(FINISHED), f"{what}: success reported: {text!r}")
            check("not enough memory" in text, f"{what}: no word of the memory in {text!r}")
            check(data_size(pid) < before + MIB, f"{what}: the run's memory was kept "
                  f"({before} bytes before, {data_size(pid)} after)")
            check_equal(sorted(p.name for p in t.out.iterdir()), [], f"{what}: files written")
            check(t.driver.info(program.main)["enabled"], f"{what}: main dialog left disabled")
        # With memory back, the dialog makes names again.
        _, lines = t.run_to_file("3", "after_memory.TXT")
        check_equal(len(lines), 3, "lines once memory is back")

    def test_disk_filling_while_writing_is_reported_never_called_success(self):
        t = self.t
        if os.geteuid() != 0:
            self.skipTest("mounting a small file system needs root")
        t.small_disk.mkdir(exist_ok=True)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs",
                                  str(t.small_disk)], capture_output=True, text=True)
        if mounted.returncode != 0:
            self.skipTest(f"cannot mount a small file system: {mounted.stderr.strip()}")
        path = t.small_disk / "names.TXT"
        try:
            # 32767 names take several times the 64 KiB there is.
            dialog = t.answer_count(t.press_button(), "32767")
            box, text = t.save_as(dialog, windows_path(path))
            t.shot("disk_full_message")
            t.close_message(box)
            size = path.stat().st_size
        finally:
            unmount(t.small_disk)
        check(not text.startswith(FINISHED), f"success reported: {text!r}")
        check(text.startswith("The file could not be written completely:"), f"no failure in {text!r}")
        check(windows_path(path) in text, f"path missing from {text!r}")
        check(re.search(r"Reason: \S", text), f"no reason in {text!r}")
        check("only some of the names" in text, f"no warning of a partial file in {text!r}")
        check(0 < size <= 64 * 1024, f"{size} bytes on a 64 KiB file system")


def main():
    global OPTIONS
    if sys.argv[1:] == ["--list-cases"]:
        # What CTest makes a test of each: every case unittest finds here.
        cases = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
        for case in (test for suite in cases for test in suite):
            print(case.id().split(".", 1)[1])
        return
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0], add_help=False)
    parser.add_argument("--program", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--census-dir", default="")
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()

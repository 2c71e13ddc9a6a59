#!/usr/bin/env python3
"""One whole run of the shipped 32-bit Ostrelle.exe under 32-bit Wine in qemu.

Driven as gui_test.py drives the 64-bit program, with the harness's driver and
fixture lists: the main dialog, the count prompt, the save
dialog, the closing message, the file's lines, and exit code 0 once the
dialog is closed. Not the whole GUI suite: every Wine process start costs
15 s or more under the emulator, and this run is what shows that the
program we ship works from end to end. It runs in the test run's 32-bit Wine
session (cmake/wine_session.py 32 start), on that session's display.

  gui_win32_test.py --program Ostrelle.exe --driver ostrelle_ui_driver.exe --work-dir DIR
"""

import argparse
import pathlib
import shutil
import sys
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import gui_harness as gui  # noqa: E402  (the harness beside this file)

# Under the emulator a window can take a minute or more to come.
SLOW_MS = 300000
COUNT_TEXT = "12"

ARGS = None


class ShippedProgramRunTest(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(ARGS.work_dir).resolve()
        shutil.rmtree(self.work, ignore_errors=True)
        self.lists = self.work / "lists"
        self.out = self.work / "out"
        self.lists.mkdir(parents=True)
        self.out.mkdir()
        gui.write_list(self.lists / "FIRSTNAMES.TXT", gui.START_FIRST)
        gui.write_list(self.lists / "LASTNAMES.TXT", gui.START_LAST)
        session = gui.wine_session.Session(gui.wine_session.wine32_flavour())
        display = session.display()
        if display is None:
            self.fail("no 32-bit Wine session is running: start it with "
                      "cmake/wine_session.py 32 start")
        self.wine = session.wine(display)
        self.driver = gui.Driver(self.wine, ARGS.driver, self.work)
        self.addCleanup(self.driver.stop)

    def wait_new(self, caption, known):
        return self.driver.wait_new(caption, known, timeout=SLOW_MS)

    def wait_save_dialog(self):
        deadline = time.monotonic() + SLOW_MS / 1000
        while time.monotonic() < deadline:
            for handle in self.driver.find(gui.SAVE_CAPTION):
                if any(ident == gui.SAVE_NAME_ID and cls == "Edit"
                       for _, ident, cls in self.driver.children(handle)):
                    return handle
            time.sleep(0.5)
        self.fail("no save dialog came")

    def texts_of(self, window):
        return {ident: self.driver.info(child)["text"]
                for child, ident, _ in self.driver.children(window)}

    def test_a_whole_run_writes_the_names_and_ends_with_exit_code_0(self):
        known = self.driver.find(gui.MAIN_CAPTION)
        program = self.wine.start(ARGS.program, self.lists)
        self.addCleanup(lambda: program.poll() is None and program.kill())

        main = self.wait_new(gui.MAIN_CAPTION, known)
        button = self.driver.child(main, gui.IDC_GIVE_NAMES, "Button")
        self.assertEqual(self.driver.info(button)["text"], "Give Me the Names")

        known = self.driver.find(gui.COUNT_CAPTION)
        self.driver.call("post", button, gui.BM_CLICK, 0, 0)
        prompt = self.wait_new(gui.COUNT_CAPTION, known)
        self.assertEqual(self.texts_of(prompt), {
            gui.PROMPT_ENTRY_ID: "10", gui.IDOK: "OK", gui.IDCANCEL: "Cancel",
            gui.PROMPT_TEXT_ID: "How many names do you want?"})
        entry = self.driver.child(prompt, gui.PROMPT_ENTRY_ID, "Edit")
        self.driver.call("settext", entry, COUNT_TEXT)
        self.driver.command(prompt, gui.IDOK)

        dialog = self.wait_save_dialog()
        path = self.out / "names.TXT"
        known = self.driver.find(gui.MESSAGE_CAPTION)
        name_box = self.driver.child(dialog, gui.SAVE_NAME_ID, "Edit")
        self.driver.call("settext", name_box, gui.windows_path(path))
        self.driver.command(dialog, gui.IDOK)

        box = self.wait_new(gui.MESSAGE_CAPTION, known)
        text = self.driver.info(self.driver.child(box, gui.MESSAGE_TEXT_ID, "Static"))["text"]
        self.assertEqual(text, gui.FINISHED + gui.windows_path(path))
        self.driver.command(box, gui.IDOK)
        self.driver.call("gone", SLOW_MS, box)

        data = path.read_bytes()
        self.assertTrue(data.endswith(b"\r\n"), data[-20:])
        lines = data[:-2].decode("ascii").split("\r\n")
        self.assertEqual(len(lines), int(COUNT_TEXT))
        for line in lines:
            first, _, last = line.partition(" ")
            self.assertIn(first, gui.START_FIRST, line)
            self.assertIn(last, gui.START_LAST, line)

        self.driver.call("post", main, gui.WM_SYSCOMMAND, gui.SC_CLOSE, 0)
        self.assertEqual(program.wait(SLOW_MS / 1000), 0)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--work-dir", required=True)
    ARGS, rest = parser.parse_known_args()
    # The programs start in other folders than this one.
    for name in ("program", "driver"):
        setattr(ARGS, name, str(pathlib.Path(getattr(ARGS, name)).resolve()))
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

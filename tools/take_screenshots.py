#!/usr/bin/env python3
"""Takes the README's pictures of Ostrelle: the 64-bit build runs under Wine
with Xvfb as its display, with the default name lists, and is driven through
one whole run by the same driver the GUI tests use. Each picture is cropped
to its window.

Usage: take_screenshots.py --program EXE --driver EXE --lists DIR --out DIR
(scripts/screenshots.sh builds what it needs and calls this.)
"""
import argparse
import pathlib
import shutil
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "ui"))
import gui_harness  # noqa: E402  (the GUI tests' display, Wine prefix and driver)


def crop_to_window(t, handle, path):
    t.crop_shot(handle, path)
    print(f"wrote {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--lists", required=True, help="folder with the default name lists")
    parser.add_argument("--out", required=True, help="folder for the pictures")
    args = parser.parse_args()
    out = pathlib.Path(args.out).resolve()
    out.mkdir(parents=True, exist_ok=True)

    with tempfile.TemporaryDirectory() as work:
        t = gui_harness.Harness(args.program, args.driver, work)
        try:
            for name in ("LASTNAMES.TXT", "FIRSTNAMES.TXT"):
                shutil.copy(pathlib.Path(args.lists) / name, t.lists / name)
            program = t.program()
            t.activate(program.main)
            crop_to_window(t, program.main, out / "main-dialog.png")

            prompt = t.press_button()
            crop_to_window(t, prompt, out / "count-prompt.png")
            dialog = t.answer_count(prompt, "10")
            # Saved where the dialog opens, so the message shows a plain path.
            names = t.drive_c / "names.TXT"
            box, _ = t.save_as(dialog, "C:\\names.TXT")
            crop_to_window(t, box, out / "closing-message.png")
            t.close_message(box)
            shutil.copy(names, out / "sample-names.txt")
            print(f"wrote {out / 'sample-names.txt'}")
        finally:
            t.stop()


if __name__ == "__main__":
    main()

"""The program's captions, texts and control ids, read from the header the
program takes them from (ui/program_texts.h), so that the GUI tests find its
windows and controls without copies of their own."""

import ast
import pathlib
import re

HEADER = pathlib.Path(__file__).resolve().parents[2] / "ui" / "program_texts.h"
_DEFINITION = re.compile(
    r"^inline constexpr (?:char|int|unsigned short) (\w+)(\[\])? = (\"(?:[^\"\\]|\\.)*\"|\d+);$")


def read_texts(header=HEADER):
    """{name in the header: its value, a str or an int}."""
    texts = {}
    for line in header.read_text(encoding="ascii").splitlines():
        match = _DEFINITION.match(line)
        if match:
            name, is_text, value = match.groups()
            # A C string literal of plain characters and simple escapes reads
            # as the same Python literal.
            texts[name] = ast.literal_eval(value) if is_text else int(value)
    return texts


TEXTS = read_texts()

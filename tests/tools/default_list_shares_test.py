#!/usr/bin/env python3
"""The name sets the build made, against the provider weights they come
from: in every list of every set, the names are the source's, less those
the list's format cannot hold, in the source's order, and each name's slots
(frequency x 1000 + 1, worked out in single precision as the program does)
are within one slot of its exact share of the slots the list fills; what is
left out is what docs/left-out-names.md records.

Usage: default_list_shares_test.py LISTS_DIR PROVIDERS_DIR
"""
import os
import re
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_default_lists  # noqa: E402  (which sets and lists there are, and the provider reader)

LISTS_DIR = None
PROVIDERS_DIR = None
PROJECT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# What comes after this line in docs/left-out-names.md is the tool's report.
REPORT_START = "<!-- tools/make_default_lists.py --left-out -->\n"


def single(value):
    """`value` rounded to single precision."""
    return struct.unpack("f", struct.pack("f", value))[0]


def slots_for_field(field):
    """The slots the program gives a frequency field: frequency x 1000 + 1,
    each step rounded to single precision, the last to an integer."""
    frequency = single(float(field))
    return round(single(single(frequency * 1000) + 1))


def list_slots(path):
    """[(name bytes, slots)] of a list in the program's fixed columns."""
    with open(path, "rb") as contents:
        lines = contents.read().split(b"\r\n")
    assert lines[-1] == b"", f"{path} does not end in CR LF"
    return [(line[:14].rstrip(b" "), slots_for_field(line[14:20])) for line in lines[:-1]]


class DefaultListSharesTest(unittest.TestCase):
    def test_every_name_is_within_one_slot_of_its_share(self):
        for set_name, locale in make_default_lists.SETS:
            tables = make_default_lists.read_weighted_tables(
                make_default_lists.provider_path(PROVIDERS_DIR, locale))
            for table_name, file_name, capacity in make_default_lists.LISTS:
                with self.subTest(set=set_name, list=file_name):
                    names = list_slots(os.path.join(LISTS_DIR, set_name, file_name))
                    weights, _ = make_default_lists.kept_and_left_out(tables[table_name])
                    self.assertEqual([name for name, _ in names],
                                     [name.encode("cp1252") for name, _ in weights])
                    filled = sum(slots for _, slots in names)
                    self.assertLessEqual(filled, capacity)
                    total_weight = sum(float(weight) for _, weight in weights)
                    for (name, slots), (_, weight) in zip(names, weights):
                        share = float(weight) / total_weight * filled
                        self.assertLess(abs(slots - share), 1, f"{name!r}: {slots} slots, "
                                        f"its share is {share:.3f} of {filled}")

    def test_the_readme_says_which_sets_are_weighted(self):
        with open(os.path.join(PROJECT, "README.md"), encoding="utf-8") as f:
            rows = dict(re.findall(r"^\| `(\w+)` \| `\w+_\w+`: [^|]* \| ([^|]*) \|", f.read(), re.M))
        for set_name, locale in make_default_lists.SETS:
            with self.subTest(set=set_name):
                tables = make_default_lists.read_tables(
                    make_default_lists.provider_path(PROVIDERS_DIR, locale))
                weighted = {table_name: tables[table_name][0]
                            for table_name, _, _ in make_default_lists.LISTS}
                first_names = {weighted["first_names_male"], weighted["first_names_female"]}
                if len(first_names) != 1:
                    self.fail(f"{set_name}: one first-name list weighted, the other not")
                if weighted["last_names"] == first_names.pop():
                    expected = "weighted" if weighted["last_names"] else "listed"
                else:
                    expected = ("surnames weighted, first names listed" if weighted["last_names"]
                                else "surnames listed, first names weighted")
                self.assertEqual(rows.get(set_name), expected)

    def test_the_names_left_out_are_those_the_docs_record(self):
        with open(os.path.join(PROJECT, "docs", "left-out-names.md"), encoding="utf-8") as f:
            recorded = f.read()
        report = make_default_lists.left_out_report(PROVIDERS_DIR, make_default_lists.SETS)
        self.assertIn(REPORT_START, recorded)
        self.assertEqual(recorded[recorded.index(REPORT_START) + len(REPORT_START):], report,
                         "docs/left-out-names.md is not what "
                         "tools/make_default_lists.py --left-out writes")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    LISTS_DIR, PROVIDERS_DIR = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])

#!/usr/bin/env python3
"""The name sets the build made, against the provider weights they come
from: in every list of every set, each name's slots (frequency x 1000 + 1,
worked out in single precision as the program does) are within one slot of
its exact share of the slots the list fills.

Usage: default_list_shares_test.py LISTS_DIR PROVIDERS_DIR
"""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_default_lists  # noqa: E402  (which sets and lists there are, and the provider reader)

LISTS_DIR = None
PROVIDERS_DIR = None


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
                    weights = tables[table_name]
                    self.assertEqual([name for name, _ in names],
                                     [name.encode("cp1252") for name, _ in weights])
                    filled = sum(slots for _, slots in names)
                    self.assertLessEqual(filled, capacity)
                    total_weight = sum(float(weight) for _, weight in weights)
                    for (name, slots), (_, weight) in zip(names, weights):
                        share = float(weight) / total_weight * filled
                        self.assertLess(abs(slots - share), 1, f"{name!r}: {slots} slots, "
                                        f"its share is {share:.3f} of {filled}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    LISTS_DIR, PROVIDERS_DIR = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])

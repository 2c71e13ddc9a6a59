#!/usr/bin/env python3
"""Tests of tools/make_default_lists.py on small providers of our own."""
import os
import random
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
TOOL = os.path.join(TOOLS, "make_default_lists.py")
sys.path.insert(0, TOOLS)
import make_default_lists  # noqa: E402  (the tool's own functions, tested directly)

SET_NAMES = [name for name, _ in make_default_lists.SETS]


def run_tool(providers, sets=(), stdout=None):
    """Runs the tool on providers {locale: source}, making `sets` (every set
    when empty); returns (exit code, stderr, {relative path: bytes}), and
    puts what it prints in the list `stdout` when one is given."""
    with tempfile.TemporaryDirectory() as work:
        for locale, source in providers.items():
            os.makedirs(os.path.join(work, "person", locale))
            with open(os.path.join(work, "person", locale, "__init__.py"), "w",
                      encoding="utf-8") as out:
                out.write(textwrap.dedent(source))
        lists = os.path.join(work, "lists")
        command = [sys.executable, TOOL, "--providers", os.path.join(work, "person"), lists]
        for name in sets:
            command += ["--set", name]
        result = subprocess.run(command, capture_output=True, text=True)
        if stdout is not None:
            stdout.append(result.stdout)
        files = {}
        for folder, _, names in os.walk(lists):
            for name in names:
                path = os.path.join(folder, name)
                with open(path, "rb") as contents:
                    files[os.path.relpath(path, lists).replace(os.sep, "/")] = contents.read()
        return result.returncode, result.stderr, files


US_PROVIDER = """\
    from collections import OrderedDict
    class Provider(object):
        first_names_male = OrderedDict((('James', 0.75), ('John', 0.25)))
        first_names_female = OrderedDict((('Mary', 0.5), ('Linda', 0.3), ('Ann', 0.2)))
        first_names = first_names_male.copy()
        last_names = OrderedDict((('Smith', 0.8), ('O\\'Brien', 0.1), ('Van Dyke', 0.1)))
        raise RuntimeError("the provider is read, never run")
"""

# Names beyond ASCII, weighted in counts rather than shares.
SE_PROVIDER = """\
    # -*- coding: utf-8 -*-
    from collections import OrderedDict
    class Provider(object):
        first_names_female = OrderedDict((('Åsa', 5), ('Märta', 2)))
        first_names_male = OrderedDict((('Åke', 3), ('Björn', 1)))
        last_names = OrderedDict((('Bäckström', 2), ('Öberg', 1), ('Jääskeläinenää', 1)))
"""


class MakeDefaultListsTest(unittest.TestCase):
    def test_writes_fixed_columns_scaled_to_the_capacities(self):
        code, errors, files = run_tool({"en_US": US_PROVIDER}, sets=["us"])
        self.assertEqual(code, 0, errors)
        # First names: 91272 slots shared 3:1 are 68454 and 22818, each
        # frequency x 1000 + 1 slots.
        first_names = (b"James         68.453\r\n"
                       b"John          22.817\r\n")
        # 94215 slots shared 5:3:2 are 47107.5, 28264.5 and 18843: the slot
        # the halves leave goes to the earlier name.
        female_first_names = (b"Mary          47.107\r\n"
                              b"Linda         28.263\r\n"
                              b"Ann           18.842\r\n")
        # Surnames: the widest frequency field holds 99.999, 100000 slots,
        # which limits the table to 125000 before its capacity does; the
        # slots stay 8:1:1.
        last_names = (b"Smith         99.999\r\n"
                      b"O'Brien       12.499\r\n"
                      b"Van Dyke      12.499\r\n")
        # The default set also stands where a single set of lists is read.
        self.assertEqual(files, {"us/FIRSTNAMES.TXT": first_names,
                                 "us/FEMALEFIRSTNAMES.TXT": female_first_names,
                                 "us/LASTNAMES.TXT": last_names,
                                 "FIRSTNAMES.TXT": first_names,
                                 "FEMALEFIRSTNAMES.TXT": female_first_names,
                                 "LASTNAMES.TXT": last_names})

    def test_writes_names_in_windows_1252(self):
        code, errors, files = run_tool({"sv_SE": SE_PROVIDER}, sets=["se"])
        self.assertEqual(code, 0, errors)
        # 168369 slots shared 2:1:1 are 84184.5 and twice 42092.25: the
        # slot left over goes to the name closest to its next one. Each
        # letter is one byte, so a 14-letter name fills the column exactly.
        self.assertEqual(files, {
            "se/FIRSTNAMES.TXT": b"\xc5ke           68.453\r\n"
                                 b"Bj\xf6rn         22.817\r\n",
            "se/FEMALEFIRSTNAMES.TXT": b"\xc5sa           67.295\r\n"
                                       b"M\xe4rta         26.918\r\n",
            "se/LASTNAMES.TXT": b"B\xe4ckstr\xf6m     84.184\r\n"
                                b"\xd6berg         42.091\r\n"
                                b"J\xe4\xe4skel\xe4inen\xe4\xe442.091\r\n",
        })

    def test_slot_counts_are_as_near_to_each_share_as_whole_slots_can_be(self):
        cases = [  # (weights, capacity, thousandths: slots - 1)
            ([3, 1], 91272, [68453, 22817]),  # exact shares
            # 3 1/3 slots each: the one the rounding down leaves goes first.
            ([1, 1, 1], 10, [3, 2, 2]),
            # 3.5 and twice 1.75: the two left go to the names nearer their next slot.
            ([2, 1, 1], 7, [2, 1, 1]),
            # A name too rare for one slot still gets one.
            ([1e-9, 1], 10, [0, 8]),
            # Rare names take more than the rounding leaves: the name above
            # one slot gives them back.
            ([1e-9, 1e-9, 1e-9, 1], 5, [0, 0, 0, 1]),
            # 99.999 is the widest field: the table fills only as far as that allows.
            ([8, 1, 1], 168369, [99999, 12499, 12499]),
            # The largest share rounded up would pass 99.999: one slot less to share.
            ([100000.5, 0.5], 168369, [99999, 0]),
        ]
        for weights, capacity, expected in cases:
            with self.subTest(weights=weights, capacity=capacity):
                self.assertEqual(make_default_lists.slot_counts(weights, capacity), expected)
        with self.assertRaisesRegex(make_default_lists.ListError, "4 names do not fit in 3 slots"):
            make_default_lists.slot_counts([1, 1, 1, 1], 3)

    def test_every_slot_count_is_within_one_slot_of_its_share(self):
        # Weights shaped as name frequencies are: falling with the rank, as
        # counts or as shares, and in tables whose rarest names may be too
        # rare for one slot.
        generator = random.Random(21)
        for trial in range(60):
            exponent = generator.uniform(0.3, 1.6)
            unit = generator.choice([1, 1e-6, 1e6])
            weights = [unit * generator.uniform(0.5, 1.5) / rank ** exponent
                       for rank in range(1, generator.randint(1, 1000) + 1)]
            with self.subTest(trial=trial):
                slots = [count + 1 for count in make_default_lists.slot_counts(weights, 91272)]
                self.assertLessEqual(sum(slots), 91272)
                self.assertLessEqual(max(slots), 100000)
                for weight, count in zip(weights, slots):
                    share = weight * sum(slots) / sum(weights)
                    self.assertTrue(count == 1 or abs(count - share) < 1, (weight, count, share))

    def test_makes_every_set_by_default(self):
        providers = {locale: US_PROVIDER for _, locale in make_default_lists.SETS}
        code, errors, files = run_tool(providers)
        self.assertEqual(code, 0, errors)
        self.assertEqual(sorted(path for path in files if "/" in path),
                         [f"{name}/{file}" for name in sorted(SET_NAMES)
                          for file in ("FEMALEFIRSTNAMES.TXT", "FIRSTNAMES.TXT",
                                       "LASTNAMES.TXT")])

    def test_leaves_out_a_name_the_list_cannot_hold_and_says_so(self):
        cases = [  # (the name put in place of Öberg, why the list cannot hold it)
            ("Łukasiewicz", "not in Windows-1252"),
            ("Maximilianusxyz", "15 bytes"),
            ("Jääskeläinenäää", "15 bytes"),  # 15 letters, a byte each in Windows-1252
        ]
        for name, reason in cases:
            with self.subTest(name=name):
                printed = []
                code, errors, files = run_tool(
                    {"sv_SE": SE_PROVIDER.replace("'Öberg'", repr(name))}, sets=["se"],
                    stdout=printed)
                self.assertEqual(code, 0, errors)
                self.assertEqual(printed[0], f"make_default_lists: se: left out {name!r} of "
                                             f"last_names ({reason})\n")
                # The others share the whole table 2:1 as if it had never been there.
                self.assertEqual(files["se/LASTNAMES.TXT"],
                                 b"B\xe4ckstr\xf6m     99.999\r\n"
                                 b"J\xe4\xe4skel\xe4inen\xe4\xe449.999\r\n")

    def test_refuses_a_name_with_blanks_around_it_and_writes_nothing(self):
        providers = {"en_US": US_PROVIDER, "sv_SE": SE_PROVIDER.replace("'Öberg'", "' Smith'")}
        code, errors, files = run_tool(providers, sets=["us", "se"])
        self.assertNotEqual(code, 0)
        self.assertIn("' Smith' in the last_names table of", errors)
        self.assertIn("sv_SE", errors)
        self.assertIn("no outer blanks", errors)
        self.assertEqual(files, {}, "a set was written although another was refused")

    def test_refuses_a_list_with_no_name_it_can_hold(self):
        provider = SE_PROVIDER.replace("(('Åke', 3), ('Björn', 1))", "(('Łukasz', 1),)")
        code, errors, files = run_tool({"sv_SE": provider}, sets=["se"])
        self.assertNotEqual(code, 0)
        self.assertIn("the first_names_male table of", errors)
        self.assertIn("is empty", errors)
        self.assertEqual(files, {})

    def test_gives_listed_names_the_same_weight_each_entry(self):
        # A plain list is drawn from entry by entry: a name listed twice
        # weighs two, in its first place.
        provider = US_PROVIDER.replace(
            "first_names_male = OrderedDict((('James', 0.75), ('John', 0.25)))",
            "first_names_male = ('James', 'John', 'James', 'Jörg')").replace(
            "last_names = OrderedDict((('Smith', 0.8), ('O\\'Brien', 0.1), ('Van Dyke', 0.1)))",
            "last_names = ['Smith', 'Jones']")
        code, errors, files = run_tool({"en_US": provider}, sets=["us"])
        self.assertEqual(code, 0, errors)
        # 91272 slots shared 2:1:1; 168369 shared 1:1, the odd slot to the first.
        self.assertEqual(files["us/FIRSTNAMES.TXT"],
                         b"James         45.635\r\n"
                         b"John          22.817\r\n"
                         b"J\xf6rg          22.817\r\n")
        self.assertEqual(files["us/LASTNAMES.TXT"],
                         b"Smith         84.184\r\n"
                         b"Jones         84.183\r\n")
        tables = make_default_lists.read_tables(
            os.path.join(os.path.dirname(TOOL), "make_default_lists.py"))
        self.assertNotIn("SETS", tables, "a tuple of pairs is not a list of names")

    def test_reports_what_each_set_leaves_out(self):
        se = SE_PROVIDER.replace("'Öberg'", "'Łukasiewicz'")
        us = US_PROVIDER.replace("first_names_male = OrderedDict((('James', 0.75), ('John', 0.25)))",
                                 "first_names_male = ('James', 'Johnjohnjohnjohn', 'James', 'Al')")
        with tempfile.TemporaryDirectory() as work:
            for locale, source in (("sv_SE", se), ("en_US", us)):
                os.makedirs(os.path.join(work, locale))
                with open(os.path.join(work, locale, "__init__.py"), "w", encoding="utf-8") as out:
                    out.write(textwrap.dedent(source))
            result = subprocess.run([sys.executable, TOOL, "--left-out", "--providers", work,
                                     "--set", "us", "--set", "se"],
                                    capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, textwrap.dedent("""\
            ## `us` (en_US)

            - `LASTNAMES.TXT`: none of 3
            - `FIRSTNAMES.TXT`: 1 of 3 listed names, 25.00 % of the list's weight: Johnjohnjohnjohn (16 bytes)
            - `FEMALEFIRSTNAMES.TXT`: none of 3

            ## `se` (sv_SE)

            - `LASTNAMES.TXT`: 1 of 3 weighted names, 25.00 % of the list's weight: Łukasiewicz (not in Windows-1252)
            - `FIRSTNAMES.TXT`: none of 2
            - `FEMALEFIRSTNAMES.TXT`: none of 2
            """))

    def test_help_text_is_one_c_literal_naming_every_set(self):
        result = subprocess.run([sys.executable, TOOL, "--help-text"], capture_output=True,
                                text=True, check=True)
        self.assertEqual(result.stdout, '"' + ", ".join(SET_NAMES) + '"\n')

    def test_reads_a_repeated_name_as_the_provider_holds_it(self):
        # An OrderedDict keeps a repeated key in its first place with its last value.
        provider = US_PROVIDER.replace("('John', 0.25)", "('John', 0.5), ('James', 0.25)")
        code, errors, files = run_tool({"en_US": provider}, sets=["us"])
        self.assertEqual(code, 0, errors)
        self.assertEqual(files["us/FIRSTNAMES.TXT"],
                         b"James         30.423\r\n"
                         b"John          60.847\r\n")

    def test_says_which_table_is_missing(self):
        code, errors, _ = run_tool({"en_US": US_PROVIDER.replace("last_names =", "surnames =")},
                                   sets=["us"])
        self.assertNotEqual(code, 0)
        self.assertIn("no last_names table", errors)

    def test_says_what_to_install_when_a_provider_is_missing(self):
        code, errors, files = run_tool({"en_US": US_PROVIDER})
        self.assertNotEqual(code, 0)
        self.assertIn("en_NZ", errors)
        self.assertIn("sudo apt-get install python3-fake-factory", errors)
        self.assertEqual(files, {})

    def test_lists_each_set_with_its_source(self):
        result = subprocess.run([sys.executable, TOOL, "--list-sources", "--providers", "/p"],
                                capture_output=True, text=True, check=True)
        self.assertEqual(result.stdout.splitlines(), [
            "us /p/en_US/__init__.py", "nz /p/en_NZ/__init__.py",
            "se /p/sv_SE/__init__.py", "fi /p/fi_FI/__init__.py",
            "gb /p/en_GB/__init__.py", "de /p/de_DE/__init__.py",
            "ch /p/de_CH/__init__.py", "dk /p/dk_DK/__init__.py",
            "es /p/es_ES/__init__.py", "fr /p/fr_FR/__init__.py",
            "no /p/no_NO/__init__.py", "br /p/pt_BR/__init__.py",
            "nl /p/nl_NL/__init__.py", "hu /p/hu_HU/__init__.py"])

    def test_capacities_are_the_programs(self):
        # The tool scales each list to the table the program loads it into;
        # the program's capacities are the ones in its loader's header.
        header = os.path.join(TOOLS, "..", "core", "name_list_loader.h")
        with open(header, encoding="utf-8") as f:
            constants = dict(re.findall(r"constexpr int32_t (k\w+Capacity) = (\d+);", f.read()))
        names = {"LASTNAMES.TXT": "kLastNameCapacity", "FIRSTNAMES.TXT": "kFirstNameCapacity",
                 "FEMALEFIRSTNAMES.TXT": "kFemaleFirstNameCapacity"}
        for _, file_name, capacity in make_default_lists.LISTS:
            with self.subTest(file_name):
                self.assertEqual(capacity, int(constants[names[file_name]]))


if __name__ == "__main__":
    unittest.main()

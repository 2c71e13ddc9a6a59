#!/usr/bin/env python3
"""Writes Ostrelle's name sets, a LASTNAMES.TXT, FIRSTNAMES.TXT and
FEMALEFIRSTNAMES.TXT per country, from the names that Debian's
python3-fake-factory carries in its person providers: each provider's
`last_names` (surnames), `first_names_male` and `first_names_female`, either
ordered tables of name to weight or plain lists of names, which the provider
draws from with equal chance and so give every entry the same weight.

    us  en_US: the 1,000 most common US surnames, weighted by the census, and
        first names weighted by US births of the 1960s to 1990s
    nz  en_NZ: surnames from New Zealand cemetery records, and the most
        popular first names of New Zealand birth registrations
    se  sv_SE: the 200 most common Swedish surnames and first names of each
        sex, weighted by Statistics Sweden's counts (1999)
    fi  fi_FI: the most common Finnish surnames and first names, weighted by
        Finland's open population data
    gb  en_GB: the 500 most common British surnames, weighted; common
        British first names, listed
    de  de_DE: German surnames and first names, listed
    ch  de_CH: Swiss (German-speaking) surnames and first names, listed
    dk  dk_DK: Danish surnames and first names, listed
    es  es_ES: Spanish surnames and first names, listed
    fr  fr_FR: French surnames and first names, listed
    no  no_NO: Norwegian surnames and first names, listed
    br  pt_BR: Brazilian surnames and first names, listed
    nl  nl_NL: Dutch surnames and first names, listed
    hu  hu_HU: the 100 most common Hungarian surnames and first names of each
        sex, weighted

Each set goes to OUTPUT_DIR/<set>/; the default set (us) is written to
OUTPUT_DIR itself as well, for whatever reads a single pair of lists.

The providers are read as data, with Python's own parser: nothing of the
package is imported or run. A table that names someone twice is read as the
provider itself builds it: one entry, in the place of the first, with the
weight of the last.

Each list is written in the program's fixed columns: the name in Windows-1252
(the code page the program reads) in columns 1 to 14, its frequency in
percent with three decimals in columns 15 to 20, CR LF. The program gives
every name frequency x 1000 + 1 slots, so each frequency is chosen for its
slot count, the + 1 included, to be the whole number of slots just below or
above the name's exact share of the table (one slot at least, for a name too
rare for one), and the list fills its table unless its most frequent name
would then pass 99.999. A name that cannot
be written in Windows-1252 or takes more than 14 bytes there is left out of
its list, never changed, and printed; the others share the table as if it had
never been there. --left-out writes the names left out of each set, with the
share of its list they were, as docs/left-out-names.md records them. A name
that is empty or has blanks around it is refused, and nothing is written.

Usage: make_default_lists.py [--providers DIR] [--set NAME]... OUTPUT_DIR
       make_default_lists.py --list-sources [--providers DIR]
       make_default_lists.py --left-out [--providers DIR]
       make_default_lists.py --help-text
"""
import argparse
import ast
import math
import os
import sys
from fractions import Fraction

DEFAULT_PROVIDERS = "/usr/lib/python3/dist-packages/faker/providers/person"
NAME_COLUMNS = 14
FREQUENCY_COLUMNS = 6
LARGEST_FREQUENCY_THOUSANDTHS = 99999  # "99.999" is the widest field there is
ENCODING = "cp1252"

# (set, the provider's locale), the default set first
SETS = (("us", "en_US"), ("nz", "en_NZ"), ("se", "sv_SE"), ("fi", "fi_FI"),
        ("gb", "en_GB"), ("de", "de_DE"), ("ch", "de_CH"), ("dk", "dk_DK"),
        ("es", "es_ES"), ("fr", "fr_FR"), ("no", "no_NO"), ("br", "pt_BR"),
        ("nl", "nl_NL"), ("hu", "hu_HU"))
DEFAULT_SET = SETS[0][0]

# (provider table, list file, table capacity in the program)
LISTS = (
    ("last_names", "LASTNAMES.TXT", 168369),
    ("first_names_male", "FIRSTNAMES.TXT", 91272),
    ("first_names_female", "FEMALEFIRSTNAMES.TXT", 94215),
)


class ListError(Exception):
    pass


def provider_path(providers_dir, locale):
    return os.path.join(providers_dir, locale, "__init__.py")


def listed_names_weighted(names):
    """[(name, weight)] for a plain list of names, which the provider draws
    from entry by entry with equal chance: a name listed twice comes up
    twice as often, so it is kept once, in its first place, weighing as many
    entries as it has."""
    weights = {}
    for name in names:
        weights[name] = weights.get(name, 0) + 1
    return list(weights.items())


def read_tables(path):
    """Returns {table name: (weighted, [(name, weight), ...])} for the
    assignments of the form `name = OrderedDict(((name, weight), ...))`
    (weighted) and `name = (name, ...)` or `[name, ...]` (listed) in the
    provider."""
    with open(path, encoding="utf-8") as source:
        tree = ast.parse(source.read(), path)
    tables = {}
    for node in ast.walk(tree):
        if not (isinstance(node, ast.Assign) and len(node.targets) == 1
                and isinstance(node.targets[0], ast.Name)):
            continue
        if isinstance(node.value, ast.Call) and node.value.args:
            try:
                entries = ast.literal_eval(node.value.args[0])
            except ValueError:
                continue  # not a literal table, such as a copy of another one
            # As the provider's OrderedDict holds them: a repeated name keeps
            # its first place and takes its last weight.
            tables[node.targets[0].id] = (True, list(dict(entries).items()))
        elif isinstance(node.value, (ast.Tuple, ast.List)):
            try:
                names = ast.literal_eval(node.value)
            except ValueError:
                continue
            if names and all(isinstance(name, str) for name in names):
                tables[node.targets[0].id] = (False, listed_names_weighted(names))
    return tables


def read_weighted_tables(path):
    """Returns {table name: [(name, weight), ...]}, listed names weighing one
    an entry."""
    return {name: entries for name, (_, entries) in read_tables(path).items()}


def table_size(weights, capacity):
    """How many slots the list fills at most: its whole table, unless the
    share of its most frequent name would then not fit its six columns
    even rounded down."""
    largest_slots = LARGEST_FREQUENCY_THOUSANDTHS + 1
    return min(capacity, (largest_slots + 1) * sum(weights) // max(weights))


def shares_of(weights, size):
    """Each name's exact share of `size` slots: its weight's part of the sum."""
    total = sum(weights)
    return [weight * size / total for weight in weights]


def apportioned_slots(shares, size):
    """Whole slot counts adding up to `size`, each the whole number just
    below or above its share, so none is a slot or more away from it. A
    share below one slot still gets one. The slots the rounding down leaves
    go to the names closest to their next slot (the earlier name on a tie);
    when names below one slot take more than that, the names furthest above
    their share give one back."""
    slots = [max(1, math.floor(share)) for share in shares]
    left = size - sum(slots)
    if left >= 0:
        order = sorted(range(len(shares)), key=lambda i: (slots[i] - shares[i], i))
        for i in order[:left]:
            slots[i] += 1
    while left < 0:
        order = sorted((i for i in range(len(shares)) if slots[i] > 1),
                       key=lambda i: (shares[i] - slots[i], i))
        for i in order[:-left]:
            slots[i] -= 1
            left += 1
    return slots


def slot_counts(weights, capacity):
    """Thousandths of a percent for each weight. The program gives a name
    thousandths + 1 slots, so each count is chosen for that slot count,
    the "+ 1" included, to be as near as it can be to the name's share of
    the table; scaling the weights alone would give every name one slot
    more than its share, which tips the balance towards the rarest names."""
    if len(weights) > capacity:
        raise ListError(f"{len(weights)} names do not fit in {capacity} slots")
    exact_weights = [Fraction(weight) for weight in weights]
    size = table_size(exact_weights, capacity)
    while True:
        slots = apportioned_slots(shares_of(exact_weights, size), size)
        # Rounding up may carry the most frequent name one slot past its field.
        if max(slots) <= LARGEST_FREQUENCY_THOUSANDTHS + 1:
            return [count - 1 for count in slots]
        size -= 1


def why_left_out(name):
    """Why the list's format cannot hold the name, or None when it can."""
    try:
        encoded = name.encode(ENCODING)
    except UnicodeEncodeError:
        return "not in Windows-1252"
    if len(encoded) > NAME_COLUMNS:
        return f"{len(encoded)} bytes"
    return None


def kept_and_left_out(entries):
    """The entries the list can hold, and [(name, weight, reason)] for those
    it cannot."""
    kept, left_out = [], []
    for name, weight in entries:
        reason = why_left_out(name)
        if reason is None:
            kept.append((name, weight))
        else:
            left_out.append((name, weight, reason))
    return kept, left_out


def encoded_name(name, where):
    """The name's bytes in the program's code page; refuses a name the list
    could hold only by changing it."""
    encoded = name.encode(ENCODING)
    if encoded != encoded.strip() or not encoded:
        raise ListError(f"the name {name!r} in {where} does not fit the list's name column "
                        f"(no outer blanks)")
    return encoded


def list_lines(entries, capacity, where):
    names = [name for name, _ in entries]
    weights = [float(weight) for _, weight in entries]
    if not names:
        raise ListError(f"{where} is empty")
    if any(w < 0 for w in weights) or max(weights) <= 0:
        raise ListError(f"{where} needs positive weights")
    lines = []
    for name, thousandths in zip(names, slot_counts(weights, capacity)):
        frequency = f"{thousandths // 1000}.{thousandths % 1000:03d}"
        lines.append(encoded_name(name, where).ljust(NAME_COLUMNS) +
                     frequency.rjust(FREQUENCY_COLUMNS).encode("ascii") + b"\r\n")
    return lines


def left_out_share(entries, left_out):
    """The part of the list's weight the names left out had."""
    total = sum(Fraction(weight) for _, weight in entries)
    return sum(Fraction(weight) for _, weight, _ in left_out) / total


def set_tables(providers_dir, locale):
    """[(table name, list file, capacity, weighted, entries)] of the set
    made from `locale`'s provider."""
    path = provider_path(providers_dir, locale)
    tables = read_tables(path)
    found = []
    for table_name, file_name, capacity in LISTS:
        if table_name not in tables:
            raise ListError(f"no {table_name} table in {path}")
        found.append((table_name, file_name, capacity) + tables[table_name])
    return found


def set_lists(providers_dir, locale, report_left_out=None):
    """{list file: its bytes} for the set made from `locale`'s provider;
    each name left out goes to report_left_out(table name, name, reason)."""
    path = provider_path(providers_dir, locale)
    lists = {}
    for table_name, file_name, capacity, _, entries in set_tables(providers_dir, locale):
        kept, left_out = kept_and_left_out(entries)
        for name, _, reason in left_out:
            if report_left_out:
                report_left_out(table_name, name, reason)
        where = f"the {table_name} table of {path}"
        lists[file_name] = b"".join(list_lines(kept, capacity, where))
    return lists


def left_out_report(providers_dir, chosen):
    """The names each set leaves out, list by list, in Markdown, each set's
    part ending in a blank line but the last's."""
    lines = []
    for set_name, locale in chosen:
        lines.append(f"## `{set_name}` ({locale})")
        lines.append("")
        for table_name, file_name, _, weighted, entries in set_tables(providers_dir, locale):
            _, left_out = kept_and_left_out(entries)
            if not left_out:
                lines.append(f"- `{file_name}`: none of {len(entries)}")
                continue
            share = float(left_out_share(entries, left_out)) * 100
            names = ", ".join(f"{name} ({reason})" for name, _, reason in left_out)
            lines.append(f"- `{file_name}`: {len(left_out)} of {len(entries)} "
                         f"{'weighted' if weighted else 'listed'} names, {share:.2f} % of the "
                         f"list's weight: {names}")
        lines.append("")
    return "\n".join(lines[:-1]) + "\n"


def help_text():
    """The set names, comma-separated, as one C string literal: what the
    build puts in the program's --help and manual page."""
    return '"' + ", ".join(name for name, _ in SETS) + '"'


def write_file(path, contents):
    with open(path + ".tmp", "wb") as out:
        out.write(contents)
    os.replace(path + ".tmp", path)  # never leave a half-written list


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--providers", default=DEFAULT_PROVIDERS,
                        help="the folder of python3-fake-factory's person providers")
    parser.add_argument("--set", action="append", choices=[name for name, _ in SETS],
                        help="make only this set (repeatable); default every set")
    parser.add_argument("--list-sources", action="store_true",
                        help="print each set and the provider file it is made from")
    parser.add_argument("--left-out", action="store_true",
                        help="write the names each set leaves out, in Markdown")
    parser.add_argument("--help-text", action="store_true",
                        help="write the set names as ostrelle-cli --help lists them, "
                        "as a C string literal")
    parser.add_argument("output_dir", nargs="?")
    args = parser.parse_args()
    chosen = [(name, locale) for name, locale in SETS if not args.set or name in args.set]
    if args.list_sources:
        for name, locale in chosen:
            print(name, provider_path(args.providers, locale))
        return
    if args.help_text:
        print(help_text())
        return
    if args.output_dir is None and not args.left_out:
        parser.error("OUTPUT_DIR is needed")
    missing = [provider_path(args.providers, locale) for _, locale in chosen
               if not os.path.isfile(provider_path(args.providers, locale))]
    if missing:
        sys.exit(f"make_default_lists: {', '.join(missing)} not found; the name sets are made "
                 "from the Debian package python3-fake-factory: "
                 "sudo apt-get install python3-fake-factory")
    try:
        if args.left_out:
            print(left_out_report(args.providers, chosen), end="")
            return

        def report(set_name):
            return lambda table, name, reason: print(
                f"make_default_lists: {set_name}: left out {name!r} of {table} ({reason})")
        # Every set is made before any is written, so that a refused name
        # leaves the lists of the last good run as they were.
        made = {name: set_lists(args.providers, locale, report(name)) for name, locale in chosen}
        for name, lists in made.items():
            folders = [os.path.join(args.output_dir, name)]
            if name == DEFAULT_SET:
                folders.append(args.output_dir)
            for folder in folders:
                os.makedirs(folder, exist_ok=True)
                for file_name, contents in lists.items():
                    write_file(os.path.join(folder, file_name), contents)
    except (ListError, SyntaxError, OSError) as error:
        sys.exit(f"make_default_lists: {error}")


if __name__ == "__main__":
    main()

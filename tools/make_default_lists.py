#!/usr/bin/env python3
"""Writes Ostrelle's default name lists, LASTNAMES.TXT and FIRSTNAMES.TXT,
from the US name frequencies that Debian's python3-fake-factory carries in
its en_US person provider: `last_names` (about 1,000 surnames weighted by the
census) and `first_names_male` (weighted by US birth records).

The provider is read as data, with Python's own parser: nothing of the
package is imported or run.

Each list is written in the program's fixed columns: the name in columns 1 to
14, its frequency in percent with three decimals in columns 15 to 20, CR LF.
The program gives every name frequency x 1000 + 1 slots, so the frequencies
are scaled to fill as much of each table as they can without passing its
capacity; the proportions between names stay those of the source.

Usage: make_default_lists.py [--provider FILE] OUTPUT_DIR
"""
import argparse
import ast
import os
import sys

DEFAULT_PROVIDER = "/usr/lib/python3/dist-packages/faker/providers/person/en_US/__init__.py"
NAME_COLUMNS = 14
FREQUENCY_COLUMNS = 6
LARGEST_FREQUENCY_THOUSANDTHS = 99999  # "99.999" is the widest field there is

# (provider table, list file, table capacity in the program)
LISTS = (
    ("last_names", "LASTNAMES.TXT", 168369),
    ("first_names_male", "FIRSTNAMES.TXT", 91272),
)


class ListError(Exception):
    pass


def read_weighted_tables(provider_path):
    """Returns {table name: [(name, weight), ...]} for the assignments of the
    form `name = OrderedDict(((name, weight), ...))` in the provider."""
    with open(provider_path, encoding="utf-8") as source:
        tree = ast.parse(source.read(), provider_path)
    tables = {}
    for node in ast.walk(tree):
        if not (isinstance(node, ast.Assign) and len(node.targets) == 1
                and isinstance(node.targets[0], ast.Name)
                and isinstance(node.value, ast.Call) and node.value.args):
            continue
        try:
            entries = ast.literal_eval(node.value.args[0])
        except ValueError:
            continue  # not a literal table, such as a copy of another one
        tables[node.targets[0].id] = list(entries)
    return tables


def slot_counts(weights, capacity):
    """Thousandths of a percent for each weight (slots = thousandths + 1),
    as large as the capacity allows with the weights' proportions kept."""
    free_slots = capacity - len(weights)
    if free_slots < 0:
        raise ListError(f"{len(weights)} names do not fit in {capacity} slots")
    # As large as the table allows, unless the most frequent name would then
    # not fit its six columns.
    scale = min(free_slots / sum(weights), LARGEST_FREQUENCY_THOUSANDTHS / max(weights))
    while True:
        thousandths = [round(w * scale) for w in weights]
        if sum(thousandths) <= free_slots:
            return thousandths
        scale *= 0.9999


def list_lines(entries, capacity, table_name):
    names = [name for name, _ in entries]
    weights = [float(weight) for _, weight in entries]
    if not names:
        raise ListError(f"the provider's {table_name} table is empty")
    if any(w < 0 for w in weights) or max(weights) <= 0:
        raise ListError(f"the provider's {table_name} table needs positive weights")
    lines = []
    for name, thousandths in zip(names, slot_counts(weights, capacity)):
        encoded = name.encode("cp1252")  # the ANSI code page the program reads
        if len(encoded) > NAME_COLUMNS or encoded != encoded.strip() or not encoded:
            raise ListError(f"the name {name!r} does not fit the list's name column")
        frequency = f"{thousandths // 1000}.{thousandths % 1000:03d}"
        lines.append(encoded.ljust(NAME_COLUMNS) +
                     frequency.rjust(FREQUENCY_COLUMNS).encode("ascii") + b"\r\n")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--provider", default=DEFAULT_PROVIDER,
                        help="the en_US person provider of python3-fake-factory")
    parser.add_argument("output_dir")
    args = parser.parse_args()
    if not os.path.isfile(args.provider):
        sys.exit(f"make_default_lists: {args.provider} not found; "
                 "install the Debian package python3-fake-factory")
    try:
        tables = read_weighted_tables(args.provider)
        os.makedirs(args.output_dir, exist_ok=True)
        for table_name, file_name, capacity in LISTS:
            if table_name not in tables:
                raise ListError(f"no {table_name} table in {args.provider}")
            lines = list_lines(tables[table_name], capacity, table_name)
            path = os.path.join(args.output_dir, file_name)
            with open(path + ".tmp", "wb") as out:
                out.writelines(lines)
            os.replace(path + ".tmp", path)  # never leave a half-written list
    except (ListError, UnicodeEncodeError, SyntaxError, OSError) as error:
        sys.exit(f"make_default_lists: {error}")


if __name__ == "__main__":
    main()

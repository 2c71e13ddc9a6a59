#!/usr/bin/env python3
"""A real PostgreSQL, made with initdb in a scratch folder and listening
only on a Unix socket there, loads a seeded run of a set with names beyond
ASCII with psql's \\copy, as docs/guide.md shows: every row comes back, in
order, each name as the run wrote it. The server is stopped and its folder
removed afterwards.

  postgresql_load_test.py CLI

CLI is a build's ostrelle-cli, which finds the build's name sets.

Skips (exit code 77), saying why, only where PostgreSQL is not installed or
cannot start here. Run as root, the server and psql run as the package's
'postgres' user, as PostgreSQL refuses root.
"""
import glob
import json
import os
import pwd
import subprocess
import sys
import time

from scratch_services import (ScratchFolder, Skip, first_difference, log_tail, run_skipping,
                              seeded_names, service_user, stop, supports)

RUN = ["--set", "se", "--count", "5000", "--seed", "8123.5"]

# (what is loaded, the run's extra options, the SQL that loads 'names')
LOADS = [
    ("csv in Windows-1252", ["--format", "csv"],
     "\\copy people (first, last) FROM 'names' WITH (FORMAT csv, HEADER true, ENCODING 'WIN1252')"),
]
# JSON Lines and UTF-8 CSV, where the program writes them.
UTF8_LOADS = [
    ("csv in UTF-8", ["--format", "csv", "--encoding", "utf-8"],
     "\\copy people (first, last) FROM 'names' WITH (FORMAT csv, HEADER true, ENCODING 'UTF8')"),
    # Each line whole into one text column (no character of a JSON line is
    # the quote or delimiter chosen), then taken apart by PostgreSQL.
    ("JSON Lines", ["--format", "jsonl"],
     "CREATE TEMP TABLE lines (n serial, line text);\n"
     "\\copy lines (line) FROM 'names' WITH (FORMAT csv, QUOTE e'\\x01', DELIMITER e'\\x02', "
     "ENCODING 'UTF8')\n"
     "INSERT INTO people (first, last) SELECT line::json->>'first', line::json->>'last' "
     "FROM lines ORDER BY n;"),
]

READ_BACK = ("\\pset format unaligned\n\\pset tuples_only on\n"
             "SELECT json_agg(json_build_array(first, last) ORDER BY n) FROM people;\n")


def server_programs():
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
                   key=lambda path: int(path.split("/")[4]))
    if not found:
        raise Skip("PostgreSQL is not installed (Debian package 'postgresql')")
    return os.path.dirname(found[-1])


def main():
    cli = sys.argv[1]
    bin_dir = server_programs()
    user, as_user = service_user(refuses_root=True, package="postgres")
    loads = LOADS + [load for load in UTF8_LOADS if supports(cli, *load[1])]
    with ScratchFolder("ostrelle-postgresql-") as scratch:
        data, socket_dir, log = (os.path.join(scratch, name) for name in ("data", "socket", "log"))
        os.mkdir(socket_dir)
        if as_user:
            os.chown(socket_dir, *user_ids(user))
            os.chown(scratch, *user_ids(user))
        init = subprocess.run(as_user + [os.path.join(bin_dir, "initdb"), "-D", data, "-A", "trust",
                                         "-U", "ostrelle", "-E", "UTF8", "--locale=C", "--no-sync"],
                              capture_output=True, text=True, cwd=scratch)
        if init.returncode != 0:
            raise Skip(f"initdb failed: {init.stderr.strip()}")
        # The postmaster is the test's own child, so the test stops it by its id.
        server = subprocess.Popen(
            as_user + [os.path.join(bin_dir, "postgres"), "-D", data, "-k", socket_dir,
                       "-c", "listen_addresses=", "-c", "fsync=off"],
            stdout=open(log, "w"), stderr=subprocess.STDOUT, cwd=scratch)
        try:
            psql = as_user + ["psql", "-h", socket_dir, "-U", "ostrelle", "-d", "postgres",
                              "-X", "-q", "-v", "ON_ERROR_STOP=1"]
            wait_for_server(psql, server, log)
            failures = []
            for what, options, load in loads:
                failures += check_load(cli, psql, scratch, what, options, load)
        finally:
            stop(server)
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"PostgreSQL loaded {', '.join(what for what, _, _ in loads)}")
    return 1 if failures else 0


def user_ids(user):
    entry = pwd.getpwnam(user)
    return entry.pw_uid, entry.pw_gid


def wait_for_server(psql, server, log):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if server.poll() is not None:
            raise Skip(f"the PostgreSQL server ended at start{log_tail(log)}")
        if subprocess.run(psql + ["-c", "SELECT 1"], capture_output=True).returncode == 0:
            return
        time.sleep(0.2)
    raise Skip(f"the PostgreSQL server did not start within 60 s{log_tail(log)}")


def check_load(cli, psql, scratch, what, options, load):
    names = os.path.join(scratch, "names")
    subprocess.run([cli] + RUN + options + ["--output", names], check=True)
    os.chmod(names, 0o644)
    script = ("DROP TABLE IF EXISTS people;\n"
              "CREATE TABLE people (n serial PRIMARY KEY, first text, last text);\n" +
              load + "\n" + READ_BACK)
    run = subprocess.run(psql, input=script.encode("utf-8"), capture_output=True, cwd=scratch,
                         env=dict(os.environ, PGCLIENTENCODING="UTF8"))
    if run.returncode != 0:
        return [f"{what}: psql failed: {run.stderr.decode(errors='replace')}"]
    got = [tuple(row) for row in json.loads(run.stdout.decode("utf-8"))]
    expected = seeded_names(cli, RUN)
    if got != expected:
        return [f"{what}: {first_difference(expected, got)}"]
    return []


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run_skipping(main)

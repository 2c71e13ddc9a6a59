#!/usr/bin/env python3
"""A real PostgreSQL, made with initdb in a scratch folder and listening
only on a Unix socket there, loads a seeded run of a set with names beyond
ASCII with psql's \\copy, by docs/guide.md's commands as printed: every row
comes back, in order, each name as the run wrote it. The server is stopped and its folder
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

from scratch_services import (ScratchFolder, Skip, first_difference, guide_block, guide_commands,
                              log_tail, run_skipping, seeded_names, service_user, stop)

WINDOWS_1252 = ["--encoding", "windows-1252"]


def loads(cli):
    """[(what is loaded, the command that makes the file, the psql script
    that loads it)]: the guide's, and its csv in Windows-1252 as the guide
    says to load it."""
    csv_run, = guide_commands(guide_block("postgresql-csv-run"), cli)
    csv_load = guide_block("postgresql-csv")
    as_1252 = csv_load.replace("ENCODING 'UTF8'", "ENCODING 'WIN1252'")
    jsonl_run, = guide_commands(guide_block("postgresql-jsonl-run"), cli)
    return [("csv", csv_run, csv_load),
            ("csv in Windows-1252", f"{csv_run} {' '.join(WINDOWS_1252)}", as_1252),
            ("JSON Lines", jsonl_run, guide_block("postgresql-jsonl"))]


READ_BACK = ("\\pset format unaligned\n\\pset tuples_only on\n"
             "SELECT json_agg(json_build_array(first, last) ORDER BY n) FROM people;\n")


def server_programs():
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
                   key=lambda path: int(path.split("/")[4]))
    if not found:
        raise Skip("PostgreSQL is not installed (Debian package 'postgresql')")
    return os.path.dirname(found[-1])


def main():
    cli = os.path.abspath(sys.argv[1])
    bin_dir = server_programs()
    user, as_user = service_user(refuses_root=True, package="postgres")
    chosen = loads(cli)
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
            for what, run, load in chosen:
                failures += check_load(cli, psql, scratch, what, run, load)
        finally:
            stop(server)
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"PostgreSQL loaded {', '.join(what for what, _, _ in chosen)}")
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


def check_load(cli, psql, scratch, what, run, load):
    subprocess.run(run, shell=True, check=True, cwd=scratch)
    for name in os.listdir(scratch):
        if name.startswith("names."):
            os.chmod(os.path.join(scratch, name), 0o644)
    script = "DROP TABLE IF EXISTS people;\n" + load + READ_BACK
    loaded = subprocess.run(psql, input=script.encode("utf-8"), capture_output=True, cwd=scratch,
                            env=dict(os.environ, PGCLIENTENCODING="UTF8"))
    if loaded.returncode != 0:
        return [f"{what}: psql failed: {loaded.stderr.decode(errors='replace')}"]
    got = [tuple(row) for row in json.loads(loaded.stdout.decode("utf-8"))]
    # The run's own names: its options without --format and --output.
    options = run.split()[1:run.split().index("--format")]
    expected = seeded_names(cli, options)
    if got != expected or len(expected) != 100000:
        return [f"{what}: {first_difference(expected, got)}"]
    return []


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run_skipping(main)

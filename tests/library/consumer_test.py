"""A user's project built against a scratch install of the library, as
docs/library.md shows: `cmake --install BUILD_DIR --prefix P`, then the
consumer program of tests/library/consumer built

  cmake    with find_package(Ostrelle), once on Ostrelle::ostrelle (the
           shared library) and once on Ostrelle::ostrelle_static;
  pkgconf  with `pkg-config --cflags --libs ostrelle`, and with --static;

and run over a table of seeds and options. Its names, one a line, are the
lines ostrelle-cli writes for the same seed, lists and options, and the file
it writes is the file ostrelle-cli --output writes, byte for byte.

  python   the installed Python module, from the prefix's Python path, run
           from a folder that is neither the prefix nor the build: it finds
           the installed sets beside the installed library, and its names
           are the installed CLI's.

Usage: consumer_test.py CMAKE BUILD_DIR SETS_FOLDER cmake|pkgconf|python
"""
import glob

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# set, seed, count, sex, unique, case, part, parts, format, encoding, line end
RUNS = [
    ("us", "1", 5, "male", "", "as-is", 1, 1, "txt", "utf-8", "lf"),
    ("se", "2.5", 3000, "any", "", "title", 1, 1, "csv", "windows-1252", "crlf"),
    ("se", "7", 2500, "female", "unique", "upper", 1, 1, "json", "utf-8", "lf"),
    ("us", "0.125", 200000, "male", "", "as-is", 1, 1, "txt", "utf-8", "crlf"),
    ("fi", "4", 10001, "any", "", "upper", 2, 3, "jsonl", "utf-8", "lf"),
    ("us", "9", 150000, "any", "unique", "title", 1, 1, "csv", "utf-8", "lf"),
    ("se", "3", 40000, "male", "unique", "as-is", 1, 1, "txt", "windows-1252", "lf"),
]


def run(command, **kwargs):
    process = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=600, **kwargs)
    if process.returncode != 0:
        sys.exit(f"{' '.join(command)} failed with exit {process.returncode}:\n"
                 + process.stdout.decode(errors="replace") + process.stderr.decode(errors="replace"))
    return process.stdout


def build_with_cmake(cmake, prefix, work, target):
    source = os.path.join(HERE, "consumer")
    build = os.path.join(work, "build-" + target.replace(":", "_"))
    run([cmake, "-S", source, "-B", build, "-DCMAKE_PREFIX_PATH=" + prefix,
         "-DOSTRELLE_TARGET=" + target])
    run([cmake, "--build", build])
    return os.path.join(build, "consumer")


def build_with_pkgconf(prefix, work, static):
    environment = dict(os.environ, PKG_CONFIG_PATH=os.path.join(prefix, "lib", "pkgconfig"))
    query = ["pkg-config", "--cflags", "--libs", "ostrelle"] + (["--static"] if static else [])
    flags = run(query, env=environment).decode().split()
    program = os.path.join(work, "consumer-pkgconf" + ("-static" if static else ""))
    if static:
        # The archive beside the shared library, as a static link takes it.
        flags = sum((["-Wl,-Bstatic", f, "-Wl,-Bdynamic"] if f == "-lostrelle" else [f]
                     for f in flags), [])
    else:
        # Where the shared library is, as an installed program's runpath would say.
        flags.append("-Wl,-rpath," + os.path.join(prefix, "lib"))
    run(["g++", "-std=c++17", "-O2", os.path.join(HERE, "consumer", "consumer.cc"), "-o", program]
        + flags)
    return program


def cli_run(cli, lists, seed, count, sex, unique, case, part, parts, written, output):
    command = [cli, "--lists", lists, "--seed", seed, "--count", str(count), "--sex", sex,
               "--case", case, "--output", output, "--quiet", *written]
    if unique:
        command.append("--unique")
    if parts > 1:
        command += ["--part", f"{part}/{parts}"]
    run(command)


def check(program, cli, sets, work):
    failures = []
    for name_set, seed, count, sex, unique, case, part, parts, format_, encoding, line_end in RUNS:
        label = (f"{name_set} seed {seed}, {count} names, {sex} {unique} {case} "
                 f"part {part}/{parts} {format_} {encoding} {line_end}")
        lists = os.path.join(sets, name_set)
        ours = os.path.join(work, "consumer." + format_)
        theirs = os.path.join(work, "cli." + format_)
        names = run([program, lists, seed, str(count), sex, unique or "-", case, str(part),
                     str(parts), format_, encoding, line_end, ours])
        # The names are the CLI's default text: UTF-8 and LF.
        cli_run(cli, lists, seed, count, sex, unique, case, part, parts, [], theirs)
        with open(theirs, "rb") as cli_names:
            expected = cli_names.read()
        if names != expected:
            failures.append(f"{label}: the names are not the CLI's")
        written = ["--format", format_, "--encoding", encoding, "--line-end", line_end]
        cli_run(cli, lists, seed, count, sex, unique, case, part, parts, written, theirs)
        with open(ours, "rb") as a, open(theirs, "rb") as b:
            if a.read() != b.read():
                failures.append(f"{label}: the file is not the CLI's")
    return failures


def check_python(prefix, cli, work):
    modules = glob.glob(os.path.join(prefix, "lib", "python3*", "*-packages", "ostrelle*.so"))
    if len(modules) != 1:
        return [f"expected one installed module under {prefix}/lib/python3*/, found {modules}"]
    script = ("import ostrelle, sys\n"
              "sys.stdout.write(ostrelle.__file__ + '\\n')\n"
              "sys.stdout.writelines(n + '\\n' for n in ostrelle.names(500, set='nz', seed=3, sex='any'))\n")
    output = run([sys.executable, "-c", script], cwd=work,
                 env=dict(os.environ, PYTHONPATH=os.path.dirname(modules[0]))).decode()
    where, names = output.split("\n", 1)
    expected = run([cli, "--set", "nz", "--count", "500", "--seed", "3", "--sex", "any",
                    "--line-end", "lf"], cwd=work)
    failures = []
    if where != modules[0]:
        failures.append(f"the module imported is {where}, not the installed {modules[0]}")
    if names.encode() != expected:
        failures.append("the installed module's names are not the installed CLI's")
    return failures


def main():
    cmake, build_dir, sets, way = sys.argv[1:5]
    with tempfile.TemporaryDirectory(prefix="ostrelle-consumer-") as work:
        prefix = os.path.join(work, "prefix")
        run([cmake, "--install", build_dir, "--prefix", prefix])
        cli = os.path.join(prefix, "bin", "ostrelle-cli")
        if way == "python":
            failures = check_python(prefix, cli, work)
            if failures:
                sys.exit("\n".join(failures))
            return
        if way == "cmake":
            programs = [build_with_cmake(cmake, prefix, work, t)
                        for t in ("Ostrelle::ostrelle", "Ostrelle::ostrelle_static")]
        else:
            if shutil.which("pkg-config") is None:
                sys.exit("pkg-config is not installed (Debian package pkgconf)")
            programs = [build_with_pkgconf(prefix, work, static) for static in (False, True)]
        failures = []
        for program in programs:
            failures += [f"{os.path.basename(program)}: {f}"
                         for f in check(program, cli, sets, work)]
        # The shared library's program uses the installed library, not a copy.
        needed = run(["ldd", programs[0]]).decode()
        if os.path.join(prefix, "lib", "libostrelle.so.0") not in needed:
            failures.append(f"{programs[0]} does not load the installed libostrelle.so.0:\n{needed}")
        if failures:
            sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()

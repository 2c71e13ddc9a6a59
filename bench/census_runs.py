"""What the whole-process benchmarks share: their command line, a folder
that holds the census lists under the names the tool reads, timing one run
of a command, and its peak memory."""
import argparse
import contextlib
import os
import resource
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def parse_arguments():
    """BUILD_DIR (default build/native) and --runs N."""
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default=os.path.join(HERE, "..", "build", "native"))
    parser.add_argument("--runs", type=int, default=51)
    return parser.parse_args()


def census_folder(build_dir):
    """The census lists' folder as the build was configured with it
    (OSTRELLE_CENSUS_DIR in its cache), so that the benchmarks read the
    lists the tests read."""
    cache = os.path.join(build_dir, "CMakeCache.txt")
    try:
        with open(cache, encoding="utf-8") as lines:
            for line in lines:
                if line.startswith("OSTRELLE_CENSUS_DIR:"):
                    return line.split("=", 1)[1].rstrip("\n")
    except OSError as error:
        sys.exit(f"cannot read the build's settings: {error}")
    sys.exit(f"{cache} has no OSTRELLE_CENSUS_DIR: configure the build again")


@contextlib.contextmanager
def census_list_folder(build_dir):
    """A scratch folder with LASTNAMES.TXT, FIRSTNAMES.TXT and
    FEMALEFIRSTNAMES.TXT linked to the census lists, or None (after saying
    so) where they are absent."""
    census = census_folder(build_dir)
    if not os.path.exists(os.path.join(census, "dist.all.last")):
        print(f"skipped: the census lists are not at {census}")
        yield None
        return
    with tempfile.TemporaryDirectory() as lists:
        os.symlink(os.path.join(census, "dist.all.last"), os.path.join(lists, "LASTNAMES.TXT"))
        os.symlink(os.path.join(census, "dist.male.first"), os.path.join(lists, "FIRSTNAMES.TXT"))
        os.symlink(os.path.join(census, "dist.female.first"),
                   os.path.join(lists, "FEMALEFIRSTNAMES.TXT"))
        yield lists


def timed_run(command, stdout=subprocess.DEVNULL):
    """Runs command; returns its wall-clock seconds, or stops on a failure."""
    return timed_run_with_cpu(command, stdout)[0]


def timed_run_with_cpu(command, stdout=subprocess.DEVNULL):
    """Runs command; returns its wall-clock and CPU (user + system) seconds,
    or stops on a failure. On a machine that others share, the CPU time
    is the steadier figure: waiting for a core counts in the wall clock only."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    status = subprocess.run(command, stdout=stdout).returncode
    elapsed = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if status != 0:
        sys.exit(f"{' '.join(command)} failed with status {status}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return elapsed, cpu


def peak_resident_kib(command):
    """Peak resident memory of command, through GNU time (Debian package
    "time"): a child of this Python process would inherit the interpreter's
    own peak in its figure."""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                       stdout=subprocess.DEVNULL, check=True)
        return int(report.read().split()[-1])

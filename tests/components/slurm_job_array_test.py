#!/usr/bin/env python3
"""A one-node Slurm cluster on this machine, made for the test in a scratch
folder (its own slurm.conf, a munge key of its own, munged, slurmctld and
slurmd started by the test and stopped after it), runs docs/guide.md's job
array of 8 tasks, its script and its commands as printed but for a smaller
count and the build's program: each task writes --part
$SLURM_ARRAY_TASK_ID/8 of a seeded run to a file, and the files joined in
order are byte for byte the single run's output, in each format.

  slurm_job_array_test.py CLI

CLI is a build's ostrelle-cli, which finds the build's name sets. Skips
(exit code 77), saying why, only where Slurm or munge is not installed or
a daemon cannot start here.
"""
import os
import pwd
import socket
import subprocess
import sys
import time

from scratch_services import (ScratchFolder, Skip, guide_block, log_tail, needs_program,
                              run_skipping, stop)

TASKS = 8
# The guide's count, and the smaller one the test runs (not a multiple of 8).
GUIDE_COUNT, COUNT = "--count 100000000", "--count 100003"
FORMATS = ["csv", "txt", "json", "jsonl"]

SLURM_CONF = """\
ClusterName=ostrelle
SlurmctldHost={host}(127.0.0.1)
SlurmctldPort={ctld_port}
SlurmdPort={slurmd_port}
SlurmUser={user}
SlurmdUser={user}
AuthType=auth/munge
AuthInfo=socket={munge_socket}
CredType=cred/munge
StateSaveLocation={scratch}/state
SlurmdSpoolDir={scratch}/spool
SlurmctldPidFile={scratch}/slurmctld.pid
SlurmdPidFile={scratch}/slurmd.pid
SlurmctldLogFile={scratch}/slurmctld.log
SlurmdLogFile={scratch}/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
NodeName=ostrelle NodeHostname={host} NodeAddr=127.0.0.1 CPUs={cpus} State=UNKNOWN
PartitionName=ostrelle Nodes=ostrelle Default=YES MaxTime=10 State=UP
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    cli = os.path.abspath(sys.argv[1])
    programs = {name: needs_program(name, package) for name, package in [
        ("munged", "munge"), ("mungekey", "munge"), ("slurmctld", "slurmctld"),
        ("slurmd", "slurmd"), ("sbatch", "slurm-client"), ("sinfo", "slurm-client")]}
    formats = FORMATS
    with ScratchFolder("ostrelle-slurm-") as scratch:
        daemons = []
        try:
            env = start_cluster(programs, scratch, daemons)
            failures = check_job_array(cli, programs, scratch, env, formats)
        finally:
            for daemon in reversed(daemons):
                stop(daemon)
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"a Slurm job array of {TASKS} tasks joined for {', '.join(formats)}")
    return 1 if failures else 0


def start_cluster(programs, scratch, daemons):
    """Starts munged, slurmctld and slurmd, each the test's own child, into
    `daemons`; returns the environment the Slurm commands need."""
    key_dir, munge_dir = os.path.join(scratch, "munge-key"), os.path.join(scratch, "munge")
    os.mkdir(key_dir, 0o700)
    # munged wants its socket's folder open to every user.
    os.mkdir(munge_dir, 0o755)
    for folder in ("state", "spool"):
        os.mkdir(os.path.join(scratch, folder))
    key = os.path.join(key_dir, "munge.key")
    made = subprocess.run([programs["mungekey"], "--create", "--keyfile", key],
                          capture_output=True, text=True)
    if made.returncode != 0:
        raise Skip(f"mungekey could not make a key: {made.stderr.strip()}")
    munge_socket = os.path.join(munge_dir, "munge.socket")
    munge_log = os.path.join(scratch, "munged.log")
    daemons.append(subprocess.Popen(
        [programs["munged"], "--foreground", "--force", f"--key-file={key}",
         f"--socket={munge_socket}", f"--pid-file={munge_dir}/munged.pid",
         f"--log-file={munge_log}", f"--seed-file={key_dir}/munged.seed"],
        stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT))
    wait_for(lambda: os.path.exists(munge_socket), "munged", daemons[-1], munge_log)

    conf = os.path.join(scratch, "slurm.conf")
    with open(conf, "w") as out:
        out.write(SLURM_CONF.format(
            host=socket.gethostname().split(".")[0], ctld_port=free_port(),
            slurmd_port=free_port(), user=pwd.getpwuid(os.geteuid()).pw_name,
            munge_socket=munge_socket, scratch=scratch, cpus=min(TASKS, os.cpu_count() or 1)))
    env = dict(os.environ, SLURM_CONF=conf)
    for daemon, arguments in (("slurmctld", ["-D", "-i"]), ("slurmd", ["-D", "-N", "ostrelle"])):
        log = os.path.join(scratch, f"{daemon}.log")
        daemons.append(subprocess.Popen([programs[daemon], "-f", conf] + arguments, env=env,
                                        stdout=open(log + ".out", "w"), stderr=subprocess.STDOUT))
    slurmd_log = os.path.join(scratch, "slurmd.log")
    wait_for(lambda: node_is_up(programs, env), "the Slurm node", daemons[-1], slurmd_log,
             also=daemons[-2])
    return env


def node_is_up(programs, env):
    state = subprocess.run([programs["sinfo"], "-h", "-N", "-o", "%t"], capture_output=True,
                           text=True, env=env)
    return state.returncode == 0 and state.stdout.strip() in ("idle", "mix", "alloc")


def wait_for(ready, what, process, log, also=None, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for daemon in (process, also):
            if daemon is not None and daemon.poll() is not None:
                raise Skip(f"{what} could not start: {daemon.args[0]} ended"
                           f"{log_tail(log)}{log_tail(log + '.out')}")
        if ready():
            return
        time.sleep(0.2)
    raise Skip(f"{what} did not start within {timeout} s{log_tail(log)}")


def in_format(text, cli, name):
    """The guide's csv text for format `name`, with the build's program and
    the test's count."""
    return (text.replace("--format csv", f"--format {name}").replace(".csv", f".{name}")
            .replace("ostrelle-cli", cli).replace(GUIDE_COUNT, COUNT))


def check_job_array(cli, programs, scratch, env, formats):
    """The guide's job script, its command written once for each format (one
    job array, as sbatch --wait polls by the seconds), submitted and joined
    with the guide's commands."""
    script = guide_block("slurm-job")
    header = "".join(line + "\n" for line in script.splitlines() if line.startswith("#"))
    command = "".join(line + "\n" for line in script.splitlines() if not line.startswith("#"))
    if f"--array=1-{TASKS}" not in header or GUIDE_COUNT not in command:
        return [f"the guide's job script is not an array of {TASKS} tasks with {GUIDE_COUNT}"]
    with open(os.path.join(scratch, "names.sbatch"), "w") as out:
        out.write(header + "set -e\n" + "".join(in_format(command, cli, name) for name in formats))
    join = guide_block("slurm-join").splitlines()
    submit = [line for line in join if not line.startswith("for ")]
    joins = [line for line in join if line.startswith("for ")]
    job = subprocess.run(["sh", "-e", "-c", "\n".join(submit)], capture_output=True, text=True,
                         env=env, cwd=scratch, timeout=300)
    if job.returncode != 0:
        logs = "".join(log_tail(os.path.join(scratch, "logs", f"names-{i}.log"))
                       for i in range(1, TASKS + 1))
        return [f"sbatch --wait failed ({job.returncode}): {job.stderr.strip()}{logs}"]
    failures = []
    for name in formats:
        subprocess.run(["sh", "-e", "-c", in_format("\n".join(joins), cli, name)], check=True,
                       cwd=scratch)
        with open(os.path.join(scratch, f"names.{name}"), "rb") as contents:
            joined = contents.read()
        # The same command without --part and --output: the single run.
        whole_command = in_format(command, cli, name).replace("\\\n", " ").split("--part")[0].split()
        whole = subprocess.run(whole_command, capture_output=True, check=True).stdout
        if joined != whole:
            first = next((i for i, (a, b) in enumerate(zip(joined, whole)) if a != b),
                         min(len(joined), len(whole)))
            failures.append(f"{name}: the joined parts ({len(joined)} bytes) differ "
                            f"from the whole run ({len(whole)} bytes) from byte {first}")
        elif len(whole.splitlines()) < 100003:
            failures.append(f"{name}: the whole run has {len(whole.splitlines())} lines")
    return failures


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run_skipping(main)

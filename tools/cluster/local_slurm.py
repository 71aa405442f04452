#!/usr/bin/env python3
"""A one-node Slurm cluster on this machine, for trying the scripts of this
folder (and for their test): munged, slurmctld and slurmd of its own, in the
foreground, on the loopback address, with their key, sockets, spool, state,
pid and log files in a temporary folder, ended by process id when it stops.

    local_slurm.py [--cpus N] -- COMMAND [ARGS...]

starts the cluster, runs COMMAND with SLURM_CONF pointing at it (submit.sh,
say), waits until the queue is empty, prints how long that took from the
command's start, and stops the cluster.  Needs slurm-wlm and munge
(scripts/install-deps.sh); as root, or as a user who may run slurmd."""

import argparse
import getpass
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

DAEMONS = ("munged", "slurmctld", "slurmd", "sbatch", "squeue", "sinfo")


def program(name):
    """The daemon or command `name`, on PATH or where Debian puts daemons."""
    found = shutil.which(name)
    if found is None and os.access("/usr/sbin/" + name, os.X_OK):
        found = "/usr/sbin/" + name
    return found


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class SlurmCluster:
    """munged, slurmctld and slurmd in the foreground, each a child of ours."""

    def __init__(self, folder, env, cpus=4):
        self.folder = folder
        self.cpus = cpus
        self.children = []
        self.env = dict(env)
        self.conf = os.path.join(folder, "slurm.conf")
        self.env["SLURM_CONF"] = self.conf

    def path(self, name):
        return os.path.join(self.folder, name)

    def start(self):
        """None when the cluster takes jobs, else why it cannot start."""
        missing = [d for d in DAEMONS if program(d) is None]
        if missing:
            return "Slurm is not installed (no " + ", ".join(missing) + "; scripts/install-deps.sh installs it)"
        key = self.path("munge.key")
        with open(key, "wb") as f:
            f.write(os.urandom(1024))
        os.chmod(key, 0o400)
        socket_path = self.path("munge.socket")
        self.spawn([program("munged"), "--foreground", "--key-file=" + key, "--socket=" + socket_path,
                    "--pid-file=" + self.path("munged.pid"), "--log-file=" + self.path("munged.log"),
                    "--seed-file=" + self.path("munged.seed"), "--force"], "munged.out")
        if not self.wait_for(lambda: os.path.exists(socket_path), 10):
            return "munged did not start: " + self.tail("munged.log")
        host = socket.gethostname()
        user = getpass.getuser()
        spool = self.path("spool")
        os.mkdir(spool)
        with open(self.conf, "w") as f:
            f.write(f"""ClusterName=brushlume
SlurmctldHost={host}(127.0.0.1)
SlurmctldPort={free_port()}
SlurmdPort={free_port()}
SlurmUser={user}
SlurmdUser={user}
AuthType=auth/munge
AuthInfo=socket={socket_path}
CredType=cred/munge
StateSaveLocation={self.path("state")}
SlurmdSpoolDir={spool}
SlurmctldPidFile={self.path("slurmctld.pid")}
SlurmdPidFile={self.path("slurmd.pid")}
SlurmctldLogFile={self.path("slurmctld.log")}
SlurmdLogFile={self.path("slurmd.log")}
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
SwitchType=switch/none
ReturnToService=2
NodeName={host} NodeAddr=127.0.0.1 CPUs={self.cpus} State=UNKNOWN
PartitionName=render Nodes={host} Default=YES MaxTime=INFINITE State=UP
""")
        os.mkdir(self.path("state"))
        self.spawn([program("slurmctld"), "-D", "-c", "-f", self.conf], "slurmctld.out")
        self.spawn([program("slurmd"), "-D", "-f", self.conf], "slurmd.out")

        def idle():
            out = subprocess.run(["sinfo", "-h", "-o", "%t"], env=self.env, capture_output=True, text=True)
            return out.returncode == 0 and out.stdout.strip() == "idle"
        if not self.wait_for(idle, 30):
            return "the node did not come up: " + self.tail("slurmctld.log") + " / " + self.tail("slurmd.log")
        return None

    def spawn(self, command, output):
        with open(self.path(output), "wb") as out:
            self.children.append(subprocess.Popen(command, env=self.env, stdout=out, stderr=subprocess.STDOUT,
                                                  stdin=subprocess.DEVNULL))

    def wait_for(self, ready, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if ready():
                return True
            if any(c.poll() is not None for c in self.children):
                return False
            time.sleep(0.2)
        return False

    def tail(self, name):
        try:
            with open(self.path(name), errors="replace") as f:
                return " | ".join(f.read().strip().splitlines()[-3:])
        except OSError:
            return "(no " + name + ")"

    def stop(self):
        """Each daemon ended by its process id, the last started first."""
        for child in reversed(self.children):
            if child.poll() is None:
                child.send_signal(signal.SIGTERM)
                try:
                    child.wait(10)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        self.children = []

    def queue_empty(self):
        out = subprocess.run(["squeue", "-h", "-o", "%i"], env=self.env, capture_output=True, text=True)
        return out.returncode == 0 and out.stdout.strip() == ""


def main():
    parser = argparse.ArgumentParser(description="Runs COMMAND against a one-node Slurm cluster of its own.")
    parser.add_argument("--cpus", type=int, default=4, help="CPUs of the one node (4)")
    parser.add_argument("command", nargs=argparse.REMAINDER, help="-- COMMAND [ARGS...]")
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no COMMAND given")
    # An end signal unwinds to the finally below, which stops the daemons.
    for end in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(end, lambda number, frame: sys.exit(128 + number))
    folder = tempfile.mkdtemp(prefix="brushlume-slurm-")
    cluster = SlurmCluster(folder, os.environ, args.cpus)
    try:
        why = cluster.start()
        if why is not None:
            print("local_slurm.py: " + why, file=sys.stderr)
            return 1
        start = time.monotonic()
        status = subprocess.run(command, env=cluster.env).returncode
        if status == 0 and not cluster.wait_for(cluster.queue_empty, 24 * 3600):
            print("local_slurm.py: the cluster stopped before its jobs ended", file=sys.stderr)
            status = 1
        print(f"local_slurm.py: {time.monotonic() - start:.1f} s from the command's start to an empty queue")
        return status
    finally:
        cluster.stop()
        shutil.rmtree(folder, True)


if __name__ == "__main__":
    sys.exit(main())

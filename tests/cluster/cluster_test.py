"""The cluster scripts of tools/cluster as a user runs them: a one-node Slurm
cluster started here (munged, slurmctld and slurmd of our own, on the
loopback address, with every file in a temporary folder, ended by process id
whatever way the test ends) takes the array of ranges and the dependent
join, and the joined movie is the single run's, byte for byte; the same with
GNU parallel, this machine as its one ssh login.  Environment:
BRUSHLUME_RENDER (the program), BRUSHLUME_ASSETS (the sample assets) and
BRUSHLUME_CLUSTER_TOOLS (tools/cluster)."""

import filecmp
import getpass
import glob
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest

PROGRAM = os.environ["BRUSHLUME_RENDER"]
ASSETS = os.environ["BRUSHLUME_ASSETS"]
TOOLS = os.environ["BRUSHLUME_CLUSTER_TOOLS"]
BALL = os.path.join(ASSETS, "beachball.obj")
BRUSH = os.path.join(ASSETS, "brush1.tga")
# 3 ranges of 8 frames and one of 6: 30 frames of a painterly turntable.
TOTAL, LENGTH = 30, 8
RUN = [BALL, "--painterly", "--orient", "--brush", BRUSH, "--strokes", "2000", "--jitter", "0.2",
       "--speed", "7", "9.5", "3", "--frame-size", "241", "180"]
DAEMONS = ("munged", "slurmctld", "slurmd", "sbatch", "squeue", "sinfo")


def environment():
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["LIBGL_ALWAYS_SOFTWARE"] = "1"
    env["BRUSHLUME_RENDER"] = PROGRAM
    return env


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def whole_run(folder):
    """The single run's movie and how long it took."""
    movie = os.path.join(folder, "whole.avi")
    start = time.monotonic()
    subprocess.run([PROGRAM, *RUN, "--frames", str(TOTAL), "--quiet", "-o", movie], env=environment(), check=True,
                   timeout=300)
    return movie, time.monotonic() - start


class SlurmCluster:
    """munged, slurmctld and slurmd in the foreground, each a child of ours."""

    def __init__(self, folder):
        self.folder = folder
        self.children = []
        self.env = environment()
        self.conf = os.path.join(folder, "slurm.conf")
        self.env["SLURM_CONF"] = self.conf

    def path(self, name):
        return os.path.join(self.folder, name)

    def start(self):
        """None when the cluster takes jobs, else why it cannot start."""
        missing = [d for d in DAEMONS if shutil.which(d) is None and not os.path.exists("/usr/sbin/" + d)]
        if missing:
            return "Slurm is not installed (no " + ", ".join(missing) + "; scripts/install-deps.sh installs it)"
        key = self.path("munge.key")
        with open(key, "wb") as f:
            f.write(os.urandom(1024))
        os.chmod(key, 0o400)
        socket_path = self.path("munge.socket")
        self.spawn(["munged", "--foreground", "--key-file=" + key, "--socket=" + socket_path,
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
NodeName={host} NodeAddr=127.0.0.1 CPUs=4 State=UNKNOWN
PartitionName=render Nodes={host} Default=YES MaxTime=INFINITE State=UP
""")
        os.mkdir(self.path("state"))
        self.spawn(["slurmctld", "-D", "-c", "-f", self.conf], "slurmctld.out")
        self.spawn(["slurmd", "-D", "-f", self.conf], "slurmd.out")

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


class ClusterScripts(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="brushlume-cluster-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def test_slurm_array_of_ranges_and_join_give_the_whole_runs_movie(self):
        cluster = SlurmCluster(os.path.join(self.folder, "slurm"))
        os.mkdir(cluster.folder)
        self.addCleanup(cluster.stop)
        why = cluster.start()
        if why is not None:
            self.skipTest("no Slurm cluster here: " + why)
        whole, whole_seconds = whole_run(self.folder)
        out_dir = os.path.join(self.folder, "ranges")
        movie = os.path.join(self.folder, "joined.avi")
        start = time.monotonic()
        submitted = subprocess.run([os.path.join(TOOLS, "submit.sh"), str(TOTAL), str(LENGTH), out_dir, movie, *RUN],
                                   env=cluster.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(submitted.returncode, 0, submitted.stderr)
        words = submitted.stdout.split()
        self.assertEqual(words[0], "array", submitted.stdout)
        self.assertIn("(4 ranges of 8 frames)", submitted.stdout)

        def queue_empty():
            out = subprocess.run(["squeue", "-h", "-o", "%i"], env=cluster.env, capture_output=True, text=True)
            return out.returncode == 0 and out.stdout.strip() == ""
        self.assertTrue(cluster.wait_for(queue_empty, 90), "the jobs did not end: " + cluster.tail("slurmctld.log"))
        array_seconds = time.monotonic() - start
        logs = {os.path.basename(p): open(p, errors="replace").read()
                for p in glob.glob(os.path.join(out_dir, "brushlume-*.out"))}
        self.assertTrue(os.path.exists(movie), logs)
        self.assertEqual(sorted(n for n in os.listdir(out_dir) if n.endswith(".avi")),
                         [f"range-{first:06d}.avi" for first in range(0, TOTAL, LENGTH)])
        self.assertTrue(filecmp.cmp(movie, whole, shallow=False), "the joined movie differs from the whole run's")
        print(f"\nwhole run {whole_seconds:.1f} s; 4 ranges and the join on the one-node Slurm cluster "
              f"{array_seconds:.1f} s (submit to joined)")

        # One task re-run alone renders its range again; the join then
        # gives the same movie.
        os.remove(os.path.join(out_dir, "range-000016.avi"))
        os.remove(movie)
        again = subprocess.run(["sbatch", "--parsable", "--wait", "--array=2", f"--chdir={out_dir}",
                                os.path.join(TOOLS, "render-array.sbatch"), str(TOTAL), str(LENGTH), out_dir, *RUN],
                               env={**cluster.env, "BRUSHLUME_CLUSTER_TOOLS": TOOLS}, capture_output=True, text=True,
                               timeout=90)
        self.assertEqual(again.returncode, 0, again.stderr)
        joined = subprocess.run([os.path.join(TOOLS, "join.sbatch"), str(TOTAL), out_dir, movie],
                                env=cluster.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(joined.returncode, 0, joined.stderr)
        self.assertTrue(filecmp.cmp(movie, whole, shallow=False))

    def test_gnu_parallel_over_ssh_logins_gives_the_whole_runs_movie(self):
        if shutil.which("parallel") is None:
            self.skipTest("GNU parallel is not installed (scripts/install-deps.sh installs it)")
        whole, _ = whole_run(self.folder)
        hosts = os.path.join(self.folder, "hosts")
        with open(hosts, "w") as f:
            f.write(":\n")  # parallel's name for this machine, without ssh
        out_dir = os.path.join(self.folder, "ranges with spaces")
        movie = os.path.join(self.folder, "joined.avi")
        run = subprocess.run([os.path.join(TOOLS, "parallel.sh"), hosts, str(TOTAL), str(LENGTH), out_dir, movie,
                              *RUN], env=environment(), capture_output=True, text=True, timeout=300)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(filecmp.cmp(movie, whole, shallow=False))

    def test_a_missing_range_is_refused_by_the_join(self):
        out_dir = os.path.join(self.folder, "ranges")
        for index in (0, 2):
            subprocess.run([os.path.join(TOOLS, "render-range.sh"), "24", "8", out_dir, str(index), *RUN],
                           env=environment(), check=True, timeout=120)
        movie = os.path.join(self.folder, "joined.avi")
        joined = subprocess.run([os.path.join(TOOLS, "join.sbatch"), "24", out_dir, movie], env=environment(),
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(joined.returncode, 7)
        self.assertEqual(joined.stderr,
                         f"brushlume-render: cannot join: frames 8 to 15 are missing: {out_dir}/range-000000.avi "
                         f"ends at frame 7 and {out_dir}/range-000016.avi starts at frame 16\n")
        self.assertFalse(os.path.exists(movie))

    def test_range_script_refuses_what_is_not_a_range(self):
        for args, line in ((["24", "8", "out", "3"], "render-range.sh: task 3 starts at frame 24, past the run's 24 "
                                                     "frames\n"),
                           (["24", "8", "out", "1;rm"], "render-range.sh: \"1;rm\" is not a whole number\n")):
            run = subprocess.run([os.path.join(TOOLS, "render-range.sh"), *args, BALL], env=environment(),
                                 capture_output=True, text=True, cwd=self.folder)
            self.assertEqual((run.returncode, run.stderr), (2, line))


if __name__ == "__main__":
    unittest.main()

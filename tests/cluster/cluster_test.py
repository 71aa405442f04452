"""The cluster scripts of tools/cluster as a user runs them: a one-node Slurm
cluster started here (tools/cluster/local_slurm.py: munged, slurmctld and
slurmd of our own, on the loopback address, with every file in a temporary
folder, ended by process id whatever way the test ends) takes the array of ranges and the dependent
join, and the joined movie is the single run's, byte for byte; the same with
GNU parallel, this machine as its one ssh login.  Environment:
BRUSHLUME_RENDER (the program), BRUSHLUME_ASSETS (the sample assets) and
BRUSHLUME_CLUSTER_TOOLS (tools/cluster)."""

import filecmp
import glob
import os
import shutil
import subprocess
import sys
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
sys.path.insert(0, TOOLS)
from local_slurm import SlurmCluster  # noqa: E402


def environment():
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["LIBGL_ALWAYS_SOFTWARE"] = "1"
    env["BRUSHLUME_RENDER"] = PROGRAM
    return env


def whole_run(folder):
    """The single run's movie and how long it took."""
    movie = os.path.join(folder, "whole.avi")
    start = time.monotonic()
    subprocess.run([PROGRAM, *RUN, "--frames", str(TOTAL), "--quiet", "-o", movie], env=environment(), check=True,
                   timeout=300)
    return movie, time.monotonic() - start


class ClusterScripts(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="brushlume-cluster-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def test_slurm_array_of_ranges_and_join_give_the_whole_runs_movie(self):
        cluster = SlurmCluster(os.path.join(self.folder, "slurm"), environment())
        os.mkdir(cluster.folder)
        self.addCleanup(cluster.stop)
        why = cluster.start()
        if why is not None:
            self.skipTest("no Slurm cluster here: " + why)
        whole, whole_seconds = whole_run(self.folder)
        out_dir = os.path.join(self.folder, "ranges")
        movie = os.path.join(self.folder, "joined.avi")
        start = time.monotonic()
        # Submitted from the assets' folder with the files named relative to
        # it: the jobs run where they were submitted.
        relative = [os.path.relpath(a, ASSETS) if a in (BALL, BRUSH) else a for a in RUN]
        submitted = subprocess.run([os.path.join(TOOLS, "submit.sh"), str(TOTAL), str(LENGTH), out_dir, movie,
                                    *relative], env=cluster.env, capture_output=True, text=True, timeout=60,
                                   cwd=ASSETS)
        self.assertEqual(submitted.returncode, 0, submitted.stderr)
        words = submitted.stdout.split()
        self.assertEqual(words[0], "array", submitted.stdout)
        self.assertIn("(4 ranges of 8 frames)", submitted.stdout)

        self.assertTrue(cluster.wait_for(cluster.queue_empty, 90), "the jobs did not end: " + cluster.tail("slurmctld.log"))
        array_seconds = time.monotonic() - start
        logs = {}
        for log in glob.glob(os.path.join(out_dir, "brushlume-*.out")):
            with open(log, errors="replace") as f:
                logs[os.path.basename(log)] = f.read()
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
        again = subprocess.run(["sbatch", "--parsable", "--wait", "--array=2",
                                f"--output={out_dir}/brushlume-range-%A_%a.out",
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

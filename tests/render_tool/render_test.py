"""brushlume-render as a user runs it: from a shell with no X display, on the
sample assets, its movies checked with ffprobe and ffmpeg (and GStreamer) and
its PNG frames decoded by ffmpeg; killed, stopped by signals and held to a
file-size limit while it writes.  Environment: BRUSHLUME_RENDER (the
program) and BRUSHLUME_ASSETS (the sample assets folder)."""

import hashlib
import os
import pty
import re
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from movie_readers import (avi_is_finished, check_readers, ffmpeg_frames, ffprobe_stream, frames_shown,  # noqa: E402
                           gstreamer_frames)

PROGRAM = os.environ["BRUSHLUME_RENDER"]
ASSETS = os.environ["BRUSHLUME_ASSETS"]
BALL = os.path.join(ASSETS, "beachball.obj")
BRUSH = os.path.join(ASSETS, "brush1.tga")
# A short painterly turntable of the sample ball, at an odd size.
PAINTED = ["--painterly", "--orient", "--brush", BRUSH, "--strokes", "3000", "--speed", "3", "10", "0"]


def environment():
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["LIBGL_ALWAYS_SOFTWARE"] = "1"
    return env


def render(*args, cwd=None, limit_file_bytes=None, ignore_xfsz=True):
    """Runs the program to its end; under a file-size limit, with SIGXFSZ
    ignored as a shell may leave it, or at its default, which ends a process
    that does not see to it."""
    def limit():
        if limit_file_bytes is not None:
            if ignore_xfsz:
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit_file_bytes, limit_file_bytes))
    return subprocess.run([PROGRAM, *args], cwd=cwd, env=environment(), capture_output=True, text=True,
                          timeout=600, preexec_fn=limit)


def wait_until(predicate, what, timeout=60, poll=0.01):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(poll)
    raise AssertionError(f"timed out waiting for {what}")


def run_until(args, ready, what, act, command=None, poll=0.01):
    """Starts the program with `args` (through `command`, as nohup), waits
    until ready() (`what`, asked every `poll` seconds), does act(process) (a
    signal, a removal) and waits for the end: (status, standard output,
    standard error).  A program that outlives the test is killed."""
    proc = subprocess.Popen([*(command or [PROGRAM]), *args], env=environment(), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    try:
        wait_until(ready, what, poll=poll)
        act(proc)
        out, err = proc.communicate(timeout=120)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    return proc.returncode, out, err


def signalled(sig):
    return lambda proc: proc.send_signal(sig)


def decoded_frames(test, movie, width, height):
    """Frames that ffmpeg and GStreamer both decode, asserting that they agree:
    every reader's view of an AVI (movie_readers.check_readers); for a
    fragmented MP4, whose rate and duration gst-discoverer only guesses, the
    stream as ffprobe sees it and the frames both decode."""
    if movie.endswith(".avi"):
        return check_readers(test, movie, width, height, 15)[0]
    codec, w, h, pix_fmt, rate, count = ffprobe_stream(movie)
    test.assertEqual((codec, w, h, pix_fmt, rate), ("h264", width, height, "yuv420p", "15/1"))
    frame_bytes = 3 * width * height
    test.assertEqual(len(ffmpeg_frames(movie)), count * frame_bytes)
    test.assertEqual(len(gstreamer_frames(movie, width)), count * frame_bytes)
    return count


PARTIAL = re.compile(r"^\.(.+)\.brushlume-partial\.[A-Za-z0-9]{8}$")


def probe(movie):
    """(frames counted by decoding, frame rate, width, height) of the video stream."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                          "stream=nb_read_frames,r_frame_rate,width,height", "-of", "default=nw=1", movie],
                         check=True, capture_output=True, text=True).stdout
    fields = dict(line.split("=", 1) for line in out.split())
    return int(fields["nb_read_frames"]), fields["r_frame_rate"], int(fields["width"]), int(fields["height"])


def decode_errors(path):
    return subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "null", "-"],
                          capture_output=True, text=True).stderr


def raw_frames(path, width, height):
    """Every frame of a movie or image as rgb24 bytes, rows from the top."""
    data = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                          check=True, capture_output=True).stdout
    size = 3 * width * height
    assert len(data) % size == 0, (path, len(data))
    return [data[i:i + size] for i in range(0, len(data), size)]


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class InScratchFolder(unittest.TestCase):
    """A test with a fresh folder of its own, removed after it."""
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="brushlume-render-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def path(self, name):
        return os.path.join(self.dir, name)


class Render(InScratchFolder):
    def assert_done(self, result, closing):
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")  # no terminal: no progress
        self.assertEqual(result.stdout, closing + "\n")

    def test_painterly_turntable_to_avi(self):
        movie = self.path("ball.avi")
        result = render(BALL, *PAINTED, "--fps", "12", "--frames", "6", "--frame-size", "501", "377", "-o", movie)
        self.assert_done(result, f"wrote 6 frames of 501 x 377 at 12 fps to {movie}")
        self.assertEqual(probe(movie), (6, "12/1", 501, 377))
        self.assertEqual(decode_errors(movie), "")
        frames = raw_frames(movie, 501, 377)
        self.assertEqual(len(frames), 6)
        # Painted and turning: no frame is black, and each differs from the last.
        for k, frame in enumerate(frames):
            self.assertGreater(sum(1 for b in frame[::3] if b > 40), 5000, k)
            if k:
                self.assertNotEqual(frame, frames[k - 1], k)

    def test_painterly_turntable_to_png_is_the_movie_frame_by_frame(self):
        args = [BALL, *PAINTED, "--frames", "4", "--frame-size", "501", "377"]
        movie = self.path("ball.avi")
        self.assertEqual(render(*args, "-o", movie).returncode, 0)
        os.mkdir(self.path("frames"))
        pattern = self.path("frames/f%03d.png")
        result = render(*args, "-o", pattern)
        self.assert_done(result, f"wrote 4 frames of 501 x 377 to {self.path('frames/f000.png')} ... "
                                 f"{self.path('frames/f003.png')}")
        self.assertEqual(sorted(os.listdir(self.path("frames"))), [f"f{k:03d}.png" for k in range(4)])
        from_movie = raw_frames(movie, 501, 377)
        for k in range(4):
            png = self.path(f"frames/f{k:03d}.png")
            self.assertEqual(decode_errors(png), "")
            self.assertEqual(probe(png)[2:], (501, 377))
            self.assertEqual(raw_frames(png, 501, 377), [from_movie[k]], k)

    def test_plain_view_shows_the_lit_textured_model(self):
        movie = self.path("plain.avi")
        result = render(BALL, "--frames", "2", "--quiet", "-o", movie)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        self.assertEqual(probe(movie), (2, "15/1", 500, 600))
        frame = raw_frames(movie, 500, 600)[0]
        centre = 3 * (300 * 500 + 250)
        self.assertGreater(sum(frame[centre:centre + 3]), 60)  # the ball in the middle
        self.assertEqual(frame[:3], b"\0\0\0")                 # the background in the corner

    def test_two_runs_write_identical_files_and_strokes_change_them(self):
        args = [BALL, *PAINTED[:-6], "--frames", "3", "--frame-size", "161", "120"]  # rows with filler bytes
        names = {}
        for run, strokes in (("a", "1250"), ("b", "1250"), ("c", "1300")):
            movie = self.path(f"{run}.avi")
            os.mkdir(self.path(run))
            self.assertEqual(render(*args, "--strokes", strokes, "-o", movie).returncode, 0)
            self.assertEqual(render(*args, "--strokes", strokes, "-o", self.path(f"{run}/%d.png")).returncode, 0)
            names[run] = [digest(movie)] + [digest(self.path(f"{run}/{k}.png")) for k in range(3)]
        self.assertEqual(names["a"], names["b"])
        for k in range(4):
            self.assertNotEqual(names["a"][k], names["c"][k], k)

    def test_on_a_software_rasteriser_the_cpu_painter_is_the_default(self):
        # The tests run on Mesa's llvmpipe: without --painter the frames are
        # the CPU painter's, byte for byte, and not GL's.
        args = [BALL, *PAINTED, "--frames", "2", "--frame-size", "161", "120"]
        digests = {}
        for painter in ("default", "cpu", "gl"):
            chosen = [] if painter == "default" else ["--painter", painter]
            movie = self.path(f"{painter}.avi")
            self.assertEqual(render(*args, *chosen, "-o", movie).returncode, 0)
            digests[painter] = digest(movie)
        self.assertEqual(digests["default"], digests["cpu"])
        self.assertNotEqual(digests["cpu"], digests["gl"])

    def test_a_model_of_other_units_off_the_origin(self):
        # Centimetres, far from the origin, no material: drawn untextured.
        obj = self.path("box.obj")
        with open(obj, "w") as f:
            for x in (480, 520):
                for y in (-20, 20):
                    for z in (-20, 20):
                        f.write(f"v {x} {y} {z}\n")
            for face in ("1 2 4 3", "5 7 8 6", "1 5 6 2", "3 4 8 7", "1 3 7 5", "2 6 8 4"):
                f.write(f"f {face}\n")
        movie = self.path("box.avi")
        result = render(obj, "--painterly", "--frames", "3", "--frame-size", "99", "61", "-o", movie)
        self.assert_done(result, f"wrote 3 frames of 99 x 61 at 15 fps to {movie}")
        self.assertEqual(probe(movie), (3, "15/1", 99, 61))

    def test_progress_updates_one_line_on_a_terminal(self):
        movie = self.path("ball.avi")
        leader, follower = pty.openpty()
        proc = subprocess.Popen([PROGRAM, BALL, "--frames", "3", "--frame-size", "64", "64", "-o", movie],
                                env=environment(), stdout=subprocess.PIPE, stderr=follower, text=True)
        os.close(follower)
        seen = b""
        while True:
            ready, _, _ = select.select([leader], [], [], 60)
            if not ready:
                break
            try:
                chunk = os.read(leader, 4096)
            except OSError:  # the program closed its end
                break
            if not chunk:
                break
            seen += chunk
        out, _ = proc.communicate(timeout=60)
        os.close(leader)
        self.assertEqual(proc.returncode, 0)
        self.assertEqual(out, f"wrote 3 frames of 64 x 64 at 15 fps to {movie}\n")
        text = seen.decode()
        for k in (1, 2, 3):
            self.assertIn(f"\rframe {k} of 3, ", text)
        self.assertIn(" fps, ", text)
        self.assertIn(" left", text)
        self.assertNotIn("\n", text.replace("\r\n", "\n").rstrip("\n"))  # one line, rewritten
        # The line is wiped before the closing line is written.
        self.assertTrue(text.endswith("\r"), repr(text[-40:]))

    def test_a_write_error_keeps_every_frame_written(self):
        # Room for the headers (with the room reserved for the index of a
        # movie that stays valid while it is written) and about three 64 x 64
        # frames.
        movie = self.path("cut.avi")
        result = render(BALL, "--frames", "20", "--frame-size", "64", "64", "-o", movie,
                        limit_file_bytes=3 * 64 * 64 * 3 + 72000)
        self.assertEqual(result.returncode, 4, result.stderr)
        self.assertEqual(result.stdout, "")
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertRegex(lines[0], r"^brushlume-render: writing frame \d+ to .*cut\.avi failed: "
                                   r"Unable to Write Video Stream to the output Movie File \(File too large\)$")
        written = int(lines[0].split("writing frame ")[1].split()[0])
        self.assertGreater(written, 0)
        self.assertEqual(probe(movie)[0], written)
        self.assertEqual(decode_errors(movie), "")

    def test_errors_are_one_line_and_a_documented_status(self):
        os.mkdir(self.path("frames"))
        with open(self.path("file"), "w") as f:
            f.write("not a folder")
        missing = self.path("missing.obj")
        no_brush = self.path("missing.tga")
        bad_style = self.path("bad.toml")
        with open(bad_style, "w") as f:
            f.write("brush = \"dot\"\nlayers = 9\n")
        cases = [
            ((missing, "-o", self.path("o.avi")), 10, f"brushlume-render: cannot open the model {missing}"),
            ((BALL, "--painterly", "--brush", no_brush, "-o", self.path("o.avi")), 5,
             f"brushlume-render: cannot load the brush image {no_brush}"),
            ((BALL, "--brush", BALL, "-o", self.path("o.avi")), 5,
             f"brushlume-render: cannot load the brush image {BALL}"),
            ((BALL, "--frames", "1", "-o", self.path("gone/o.avi")), 4,
             f"brushlume-render: writing frame 0 to {self.path('gone/o.avi')} failed: "
             "Unable to Create the Movie File (No such file or directory)"),
            ((BALL, "--frames", "1", "-o", self.path("gone/o.mp4")), 4,
             f"brushlume-render: writing frame 0 to {self.path('gone/o.mp4')} failed: "
             "Unable to Create the Movie File (No such file or directory)"),
            ((BALL, "--frames", "1", "-o", self.path("gone/f%d.png")), 4,
             f"brushlume-render: writing frame 0 to {self.path('gone/f0.png')} failed: No such file or directory"),
            ((BALL, "--frames", "1", "-o", self.path("file/f%d.png")), 4,
             f"brushlume-render: writing frame 0 to {self.path('file/f0.png')} failed: Not a directory"),
            ((BALL, "--strokes", "20001", "-o", self.path("o.avi")), 2,
             "brushlume-render: --strokes: 20001 is outside 50 to 20000"),
            ((BALL, "--speed", "0", "-11", "0", "-o", self.path("o.avi")), 2,
             "brushlume-render: --speed Y: -11 is outside -10 to 10"),
            ((BALL, "--translate", "100", "-o", self.path("o.avi")), 2,
             "brushlume-render: --translate: 100 is outside 0 to 4 (0 to 2 x the model's extent 2)"),
            ((BALL, "--fps", "0", "-o", self.path("o.avi")), 2, "brushlume-render: --fps: 0 is outside 1 to 30"),
            ((BALL, "--colour", "red", "-o", self.path("o.avi")), 2, "brushlume-render: unknown option --colour"),
            ((BALL, "-o", self.path("frames/f%s.png")), 2,
             f"brushlume-render: -o {self.path('frames/f%s.png')}: only %d, %Nd or %0Nd may follow a '%' "
             "(or write %% for '%')"),
            ((BALL,), 2, "brushlume-render: no output given (-o OUT.avi, -o OUT.mp4 or -o PATTERN%04d.png)"),
            # Options given twice, numbers with spaces, numbers too large
            # for any range: each one line naming the option.
            ((BALL, "-o", self.path("a.avi"), "-o", self.path("b.avi")), 2,
             "brushlume-render: -o: given more than once"),
            ((BALL, "-o", self.path("a.avi"), "-o", self.path("frames/b%d.png")), 2,
             "brushlume-render: -o: given more than once"),
            ((BALL, "--strokes", "100", "--strokes", "200", "-o", self.path("o.avi")), 2,
             "brushlume-render: --strokes: given more than once"),
            ((BALL, "--brush", BRUSH, "--brush", BRUSH, "-o", self.path("o.avi")), 2,
             "brushlume-render: --brush: given more than once"),
            ((BALL, "--painterly", "--layers", "2", "--layers", "3", "-o", self.path("o.avi")), 2,
             "brushlume-render: --layers: given more than once"),
            ((BALL, "--strokes", " 100", "-o", self.path("o.avi")), 2,
             'brushlume-render: --strokes: " 100" is not a whole number'),
            ((BALL, "--angles", "1e40", "0", "0", "-o", self.path("o.avi")), 2,
             "brushlume-render: --angles X: 1e40 is out of range (a number of at most 3.40282e+38 in size)"),
            ((BALL, "--growth", "1e40", "-o", self.path("o.avi")), 2,
             "brushlume-render: --growth: 1e40 is outside 0 to 2"),
            ((BALL, "--painterly", "--style", "cubist", "-o", self.path("o.avi")), 2,
             "brushlume-render: --style: \"cubist\" is not one of specification, impressionist, expressionist, "
             "pointillist, watercolour-wash, detailed"),
            ((BALL, "--painterly", "--style-file", bad_style, "-o", self.path("frames/f%d.png")), 2,
             f"brushlume-render: Style file {bad_style}, line 2: layers = 9 is outside 1 to 4"),
            ((BALL, "--painterly", "--style-file", self.path("none.toml"), "-o", self.path("o.avi")), 2,
             f"brushlume-render: Style file {self.path('none.toml')} cannot be read"),
        ]
        for args, status, line in cases:
            with self.subTest(args=args):
                result = render(*args)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(result.stderr, line + "\n")
                self.assertEqual(result.stdout, "")
        # Nothing was created by a run that failed.
        self.assertEqual(sorted(os.listdir(self.dir)), ["bad.toml", "file", "frames"])
        self.assertEqual(os.listdir(self.path("frames")), [])

    def test_every_named_style_paints_and_specification_is_the_default(self):
        args = [BALL, "--painterly", "--frames", "2", "--frame-size", "161", "120", "--quiet"]
        default = self.path("default.avi")
        self.assertEqual(render(*args, "-o", default).returncode, 0)
        styles = ["specification", "impressionist", "expressionist", "pointillist", "watercolour-wash", "detailed"]
        frames = {}
        for style in styles:
            movie = self.path(f"{style}.avi")
            result = render(*args, "--style", style, "-o", movie)
            self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""), style)
            self.assertEqual(decode_errors(movie), "")
            frames[style] = raw_frames(movie, 161, 120)
            self.assertEqual(len(frames[style]), 2)
        # The default style's movie, byte for byte.
        self.assertEqual(digest(self.path("specification.avi")), digest(default))
        for a in styles:
            for b in styles:
                if a < b:
                    self.assertNotEqual(frames[a][1], frames[b][1], (a, b))

    def test_a_saved_style_file_paints_as_its_options(self):
        style = self.path("mine.toml")
        with open(style, "w") as f:
            f.write("strokes = 3000\norient = true\nbrush = \"flat-bristle\"\n")
        args = [BALL, "--painterly", "--frames", "2", "--frame-size", "161", "120", "--quiet"]
        self.assertEqual(render(*args, "--style-file", style, "-o", self.path("file.avi")).returncode, 0)
        self.assertEqual(render(*args, "--strokes", "3000", "--orient", "--brush", "flat-bristle",
                                "-o", self.path("options.avi")).returncode, 0)
        self.assertEqual(digest(self.path("file.avi")), digest(self.path("options.avi")))

    def test_help_goes_to_standard_output(self):
        result = render("--help")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertTrue(result.stdout.startswith("usage: brushlume-render MODEL.obj [options] -o OUT\n"))
        self.assertIn("  --style NAME ", result.stdout)
        self.assertIn("pointillist, watercolour-wash, detailed\n", result.stdout)
        self.assertIn("palette-knife, dot\n", result.stdout)


# Slow painterly frames, some ten a second: time to send a signal between two.
SLOW = [BALL, "--painterly", "--brush", BRUSH, "--strokes", "20000", "--frames", "300"]


class Movies(InScratchFolder):
    def test_a_name_ending_in_mp4_writes_an_mp4_movie_as_the_window_records(self):
        movie = self.path("ball.mp4")
        result = render(BALL, *PAINTED, "--frames", "6", "--frame-size", "320", "240", "-o", movie)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, f"wrote 6 frames of 320 x 240 at 15 fps to {movie}\n")
        self.assertEqual(decoded_frames(self, movie, 320, 240), 6)

    def test_end_signals_stop_after_the_frame_being_written_with_the_movie_finished(self):
        """brushlume-render ignored SIGTERM, SIGINT and SIGHUP: the movie was
        left unfinished and Ctrl+C did not exit 130."""
        for sig, status, name in [(signal.SIGTERM, 0, "term.avi"), (signal.SIGINT, 130, "int.avi"),
                                  (signal.SIGHUP, 0, "hup.avi"), (signal.SIGINT, 130, "int.mp4")]:
            with self.subTest(signal=sig.name, movie=name):
                movie = self.path(name)
                code, out, err = run_until([*SLOW, "-o", movie], lambda: frames_shown(movie) >= 2,
                                           "two frames in the movie", signalled(sig))
                self.assertEqual(code, status, err)
                match = re.fullmatch(rf"brushlume-render: stopped by {sig.name} after (\d+) of 300 frames\n", err)
                self.assertIsNotNone(match, err)
                written = int(match.group(1))
                self.assertEqual(out, f"wrote {written} frames of 500 x 600 at 15 fps to {movie}\n")
                if name.endswith(".avi"):
                    self.assertTrue(avi_is_finished(movie), "finished, not only checkpointed")
                self.assertEqual(decoded_frames(self, movie, 500, 600), written)
                self.assertLess(written, 300)

    def test_a_hangup_ignored_as_nohup_leaves_it_is_ignored(self):
        movie = self.path("nohup.avi")
        args = [BALL, "--painterly", "--strokes", "20000", "--frames", "20", "--frame-size", "200", "150", "-o", movie]
        code, out, err = run_until(args, lambda: frames_shown(movie) >= 1, "the first frame",
                                   signalled(signal.SIGHUP), command=["nohup", PROGRAM])
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out, f"wrote 20 frames of 200 x 150 at 15 fps to {movie}\n")

    def test_a_movie_whose_folder_is_removed_while_written_is_an_error_with_the_reason(self):
        for name in ["m.avi", "m.mp4"]:
            with self.subTest(movie=name):
                folder = self.path("gone")
                os.mkdir(folder)
                movie = os.path.join(folder, name)
                code, out, err = run_until([*SLOW, "-o", movie], lambda: frames_shown(movie) >= 1, "the first frame",
                                           lambda proc: shutil.rmtree(folder))
                self.assertEqual(code, 4, err)
                self.assertEqual(out, "")
                self.assertRegex(err, rf"^brushlume-render: writing frame \d+ to {re.escape(movie)} failed: "
                                      r"Unable to Write Video Stream to the output Movie File "
                                      r"\(No such file or directory\)\n$")
                self.assertFalse(os.path.exists(folder), "nothing made anew")

    def test_hidden_temporary_movies_left_behind_go_with_the_next_movie_written_there(self):
        """A kill during a movie's first frame left ".NAME.xxxxxxxx" beside it,
        which nothing removed."""
        movie = self.path("m.avi")
        args = [BALL, "--frames", "3", "--frame-size", "2000", "2000", "-o", movie]
        temporary = lambda: [n for n in os.listdir(self.dir) if PARTIAL.match(n)]  # noqa: E731
        # The temporary lives while the first frame (12 MB) is written: a
        # kill as soon as it is seen mostly falls then.
        for _ in range(10):
            run_until(args, lambda: temporary() or os.path.exists(movie), "the movie's temporary",
                      signalled(signal.SIGKILL), poll=0)
            if temporary():
                break
            if os.path.exists(movie):
                os.unlink(movie)
        left = temporary()
        self.assertEqual(len(left), 1, "a kill fell while the first frame was written")
        self.assertEqual(PARTIAL.match(left[0]).group(1), "m.avi")
        result = render(BALL, "--frames", "2", "--frame-size", "64", "48", "-o", self.path("other.mp4"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(temporary(), [], "removed by the next movie written into the folder")
        self.assertIn("other.mp4", os.listdir(self.dir))

    def test_an_empty_picture_is_an_error_that_says_why(self):
        """A model with no faces, or one that leaves every frame black, was
        reported a success."""
        no_faces, flat = self.path("points.obj"), self.path("flat.obj")
        with open(no_faces, "w") as f:
            f.write("v 0 0 0\nv 1 0 0\nv 0 1 0\n")
        with open(flat, "w") as f:
            f.write("v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\n")  # a face of no area: nothing is drawn
        cases = [
            (no_faces, [], "o.avi", f"the model {no_faces} has no faces: nothing to paint", False),
            (flat, [], "flat.avi", f"every frame is black: nothing of the model {flat} was drawn "
                                   "(the 3 frames are written)", True),
            (flat, ["--painterly", "--brush", BRUSH], "flat.mp4",
             f"every frame is black: nothing of the model {flat} was drawn (the 3 frames are written)", True),
        ]
        for model, options, name, line, written in cases:
            with self.subTest(model=model, options=options):
                movie = self.path(name)
                result = render(model, *options, "--frames", "3", "--frame-size", "64", "48", "-o", movie)
                self.assertEqual(result.returncode, 6, result.stderr)
                self.assertEqual(result.stderr, f"brushlume-render: {line}\n")
                self.assertEqual(result.stdout, "")
                self.assertEqual(os.path.exists(movie), written)
                if written:
                    self.assertEqual(decoded_frames(self, movie, 64, 48), 3)


class FrameFiles(InScratchFolder):
    def frames(self, folder=None):
        """The frame files in the folder, and the temporaries."""
        names = sorted(os.listdir(folder or self.dir))
        return [n for n in names if not PARTIAL.match(n)], [n for n in names if PARTIAL.match(n)]

    def assert_whole(self, path, width, height):
        out = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                             capture_output=True)
        self.assertEqual(out.stderr, b"", path)
        self.assertEqual(len(out.stdout), 3 * width * height, f"{path} is cut")

    def test_every_frame_file_is_whole_or_absent_whenever_the_program_is_killed(self):
        """A SIGKILL while a 2000 x 2000 PNG was written left it cut or empty
        under its final name."""
        # A file or a temporary seen at once (the folder asked without pause),
        # as its writer may still be writing it; and moments in the run.
        moments = [("as the first file appears", 1), ("as the third file appears", 3)]
        moments += [(f"{delay} s after the start", delay) for delay in (0.5, 0.8, 1.1, 1.4, 1.8, 2.3)]
        cut_short, left = 0, []
        for trial, (what, when) in enumerate(moments):
            with self.subTest(moment=what):
                folder = os.path.join(self.dir, str(trial))
                os.mkdir(folder)
                args = [BALL, "--frames", "12", "--frame-size", "2000", "2000", "-o", os.path.join(folder, "f%02d.png")]
                if isinstance(when, int):
                    ready = lambda: len(os.listdir(folder)) >= when  # noqa: E731
                else:
                    started = time.monotonic()
                    ready = lambda: time.monotonic() - started >= when  # noqa: E731
                run_until(args, ready, what, signalled(signal.SIGKILL), poll=0)
                files, temporaries = self.frames(folder)
                for name in files:
                    self.assert_whole(os.path.join(folder, name), 2000, 2000)
                for name in temporaries:
                    self.assertRegex(name, r"^\.f\d\d\.png\.")
                cut_short += len(files) < 12
                if temporaries:
                    left.append(folder)
        self.assertGreater(cut_short, 0, "some kill fell while frames were still to come")
        # The next run into a folder clears what the dead ones left there.
        for folder in left:
            result = render(BALL, "--frames", "1", "--frame-size", "20", "10", "-o", os.path.join(folder, "g%d.png"))
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(self.frames(folder)[1], [], "the killed writers' temporaries are gone")
        print(f"kills: {cut_short} of {len(moments)} before the last frame, temporaries left in {len(left)} "
              "folders, all removed by the next run", file=sys.stderr)

    def test_a_file_size_limit_is_a_write_error_and_leaves_no_cut_frame(self):
        """Under ulimit -f the process was killed by SIGXFSZ and left a
        4096-byte frame."""
        pattern = os.path.join(self.dir, "f%d.png")
        result = render(BALL, "--frames", "3", "--frame-size", "800", "800", "-o", pattern,
                        limit_file_bytes=20000, ignore_xfsz=False)
        self.assertEqual(result.returncode, 4, result.stderr)
        self.assertEqual(result.stderr, f"brushlume-render: writing frame 0 to {os.path.join(self.dir, 'f0.png')} "
                                        "failed: File too large\n")
        self.assertEqual(os.listdir(self.dir), [], "no frame, whole or cut, and no temporary")

    def test_signals_stop_after_the_frame_being_written(self):
        code, out, err = run_until([*SLOW, "--frame-size", "400", "300", "-o", os.path.join(self.dir, "f%03d.png")],
                                   lambda: len(self.frames()[0]) >= 2, "two frames", signalled(signal.SIGTERM))
        self.assertEqual(code, 0, err)
        written = int(re.fullmatch(r"brushlume-render: stopped by SIGTERM after (\d+) of 300 frames\n", err).group(1))
        files, temporaries = self.frames()
        self.assertEqual((files, temporaries), ([f"f{k:03d}.png" for k in range(written)], []))
        for name in files:
            self.assert_whole(os.path.join(self.dir, name), 400, 300)


if __name__ == "__main__":
    unittest.main()

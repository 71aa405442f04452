"""brushlume-render as a user runs it: from a shell with no X display, on the
sample assets, its movies checked with ffprobe and ffmpeg and its PNG frames
decoded by ffmpeg.  Environment: BRUSHLUME_RENDER (the program) and
BRUSHLUME_ASSETS (the sample assets folder)."""

import hashlib
import os
import pty
import resource
import select
import shutil
import signal
import subprocess
import tempfile
import unittest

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


def render(*args, cwd=None, limit_file_bytes=None):
    def limit():
        if limit_file_bytes is not None:
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit_file_bytes, limit_file_bytes))
    return subprocess.run([PROGRAM, *args], cwd=cwd, env=environment(), capture_output=True, text=True,
                          timeout=600, preexec_fn=limit)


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


class Render(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="brushlume-render-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def path(self, name):
        return os.path.join(self.dir, name)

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
                                   r"Unable to Write Video Stream to the output Movie File$")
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
             "Unable to Create the Movie File"),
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
            ((BALL,), 2, "brushlume-render: no output given (-o OUT.avi or -o PATTERN%04d.png)"),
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


if __name__ == "__main__":
    unittest.main()

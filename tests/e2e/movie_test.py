"""Every end of a recording in the real program: a signal, the display server
going away, SIGKILL at chosen moments, a FIFO named as the movie.  Each movie
left behind must play in ffmpeg and GStreamer alike."""

import math
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Brushlume  # noqa: E402
from model_test import PROGRAM, replace_text, start  # noqa: E402
from movie_readers import (avi_frames_shown, avi_is_finished, check_readers, ffmpeg_frames, ffprobe_stream,  # noqa: E402
                           file_size, gstreamer_frames)
from painterly_test import load_ball_and_brush, type_value  # noqa: E402

WIDTH, HEIGHT = 500, 600                      # the default drawing area
FRAME_CHUNK = 8 + 3 * WIDTH * HEIGHT          # one frame's chunk in the AVI file
FIRST_FRAME_AT = 66060                        # where the first frame's chunk starts


def start_recording(app, name="output.avi", painterly=True):
    """Loads the ball, paints it with 20000 strokes (some 10 frames a second
    here; the plain view runs at hundreds), asks for 30 seconds (so that
    nothing ends by itself) and presses "Record AVI"; returns the movie's
    path."""
    load_ball_and_brush(app)
    if painterly:
        type_value(app, "Num Strokes", "20000")
        app.click("Render Painterly")
    if name != "output.avi":
        replace_text(app, "AVI Filename: ", name)
    type_value(app, "AVI Record Length (sec): ", "30")
    app.click("Record AVI")
    app.wait_for(lambda: "STOP Recording" in app.layout(), "the button to read STOP Recording", 10)
    return os.path.join(app.cwd, name)


def wait_for_frames(app, movie, count, timeout=60):
    app.wait_for(lambda: avi_frames_shown(movie) >= count if os.path.exists(movie) else False,
                 f"{count} frames in the movie", timeout)


class SignalTest(unittest.TestCase):
    def test_a_signal_while_recording_finishes_the_movie_then_ends_the_program(self):
        for sig, status in [(signal.SIGTERM, 0), (signal.SIGINT, 130), (signal.SIGHUP, 0)]:
            with self.subTest(signal=sig.name), start() as app:
                movie = start_recording(app)
                wait_for_frames(app, movie, 5)
                shown = avi_frames_shown(movie)
                app.proc.send_signal(sig)
                self.assertEqual(app.wait_exit(20), status)
                self.assertTrue(avi_is_finished(movie), "finished as STOP Recording finishes it")
                count, _ = check_readers(self, movie, WIDTH, HEIGHT, 15)
                self.assertGreaterEqual(count, shown)
                self.assertEqual(count, avi_frames_shown(movie))
                self.assertNotIn("failed", app.stdout())

    def test_without_a_recording_a_signal_ends_the_program_by_that_signal(self):
        for sig in [signal.SIGTERM, signal.SIGINT, signal.SIGHUP]:
            with self.subTest(signal=sig.name), start() as app:
                load_ball_and_brush(app)
                app.proc.send_signal(sig)
                self.assertEqual(app.wait_exit(10), -sig)


class KillTest(unittest.TestCase):
    def test_sigkill_leaves_a_movie_of_every_frame_written_a_second_before(self):
        """Killed at moments after the movie appears; its size is sampled all
        along, so that the frames on disk at any time are known."""
        trials = []
        # Painterly frames, some 20 a second: the plain view records its 450
        # frames in little more than a second, before a kill could fall.
        for painterly, delay in [(True, 0.0), (True, 0.6), (True, 1.3), (True, 3.7)]:
            with self.subTest(painterly=painterly, delay=delay), start() as app:
                movie = start_recording(app, painterly=painterly)
                sizes = []  # (time, bytes on disk)
                stop = threading.Event()

                def sample():
                    while not stop.is_set():
                        sizes.append((time.monotonic(), file_size(movie)))
                        time.sleep(0.02)

                sampler = threading.Thread(target=sample)
                sampler.start()
                try:
                    app.wait_for(lambda: file_size(movie) > 0, "the movie to appear", 30)
                    time.sleep(delay)
                    app.proc.send_signal(signal.SIGKILL)
                    killed_at = time.monotonic()
                    app.wait_exit(10)
                finally:
                    stop.set()
                    sampler.join()
                # Frames complete on disk a second (and a little for a busy machine) before the kill.
                before = [size for t, size in sizes if t <= killed_at - 1.25]
                promised = max(0, (before[-1] - FIRST_FRAME_AT) // FRAME_CHUNK) if before else 0
                written = max(0, (file_size(movie) - FIRST_FRAME_AT) // FRAME_CHUNK)
                kept = avi_frames_shown(movie)
                self.assertFalse(avi_is_finished(movie))
                self.assertGreaterEqual(kept, max(1, promised))
                count, _ = check_readers(self, movie, WIDTH, HEIGHT, 15)
                self.assertEqual(count, kept)
                trials.append((painterly, delay, written, promised, kept))
        for painterly, delay, written, promised, kept in trials:
            print(f"SIGKILL {'painterly' if painterly else 'plain'} {delay:.1f} s after the first frame: "
                  f"{written} frames written, {promised} promised, {kept} kept", file=sys.stderr)


class DisplayTest(unittest.TestCase):
    def test_the_display_server_going_away_finishes_the_movie(self):
        display_file = tempfile.NamedTemporaryFile()
        # A display server of its own, on a number it picks itself.
        xvfb = subprocess.Popen(["sh", "-c", "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>" +
                                 display_file.name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        saved = os.environ.get("DISPLAY")
        try:
            def number():
                with open(display_file.name) as f:
                    return f.read().strip()

            deadline = time.time() + 20
            while time.time() < deadline and not number():
                time.sleep(0.1)
            os.environ["DISPLAY"] = ":" + number()
            with start() as app:
                movie = start_recording(app)
                wait_for_frames(app, movie, 3)
                shown = avi_frames_shown(movie)
                xvfb.terminate()
                xvfb.wait(10)
                status = app.wait_exit(20)
                # As Xlib ends a program whose display is gone.
                self.assertEqual(status, 1, "the program ends with its display")
                self.assertIn("X connection", app.stderr())
                self.assertTrue(avi_is_finished(movie), "finished before the process ended")
                count, _ = check_readers(self, movie, WIDTH, HEIGHT, 15)
                self.assertGreaterEqual(count, shown)
        finally:
            if saved is None:
                os.environ.pop("DISPLAY", None)
            else:
                os.environ["DISPLAY"] = saved
            if xvfb.poll() is None:
                xvfb.kill()
                xvfb.wait()


class FifoTest(unittest.TestCase):
    def test_a_fifo_named_as_the_movie_fails_at_once_and_the_program_stays_responsive(self):
        with start() as app:
            os.mkfifo(os.path.join(app.cwd, "movie.avi"))
            start_recording(app, name="movie.avi")
            app.wait_for_output("Appending frame failed!\n", 10)
            app.click_at(200, 300)
            app.key("q")
            self.assertEqual(app.wait_exit(10), 0)


def psnr(raw, decoded):
    """Worst frame's PSNR (dB) of decoded frames against raw ones, both packed BGR."""
    frame_bytes = 3 * WIDTH * HEIGHT
    worst = 99.0
    for at in range(0, len(raw), frame_bytes):
        a, b = raw[at:at + frame_bytes], decoded[at:at + frame_bytes]
        mse = sum((x - y) * (x - y) for x, y in zip(a, b)) / frame_bytes
        worst = min(worst, 99.0 if mse == 0 else 10 * math.log10(255 * 255 / mse))
    return worst


class Mp4Test(unittest.TestCase):
    def record_until_done(self, app, name):
        movie = os.path.join(app.cwd, name)
        replace_text(app, "AVI Filename: ", name)
        app.click("Record AVI")
        # A short recording may be over before the button is seen to change.
        app.wait_for(lambda: os.path.exists(movie) and "Record AVI" in app.layout(),
                     "the recording to stop by itself", 240)
        return movie

    def test_a_name_ending_in_mp4_records_h264_many_times_smaller(self):
        """The default five-second painterly movie, as MP4 and as AVI."""
        with start() as app:
            load_ball_and_brush(app)
            app.click("Render Painterly")
            mp4 = self.record_until_done(app, "output.mp4")
            avi = self.record_until_done(app, "output.avi")
            self.assertEqual(app.stdout().count("failed"), 0)
        codec, w, h, pix_fmt, rate, frames = ffprobe_stream(mp4)
        self.assertEqual((codec, w, h, pix_fmt, rate, frames), ("h264", WIDTH, HEIGHT, "yuv420p", "15/1", 75))
        self.assertEqual(len(gstreamer_frames(mp4, WIDTH)), 75 * 3 * WIDTH * HEIGHT)
        ratio = os.path.getsize(avi) / os.path.getsize(mp4)
        print(f"default painterly movie: AVI {os.path.getsize(avi)} bytes, MP4 {os.path.getsize(mp4)} bytes, "
              f"{ratio:.0f} times smaller", file=sys.stderr)
        self.assertGreaterEqual(ratio, 20)

    def test_mp4_frames_are_the_pictures_within_the_encoders_error(self):
        """Standing still without jitter every frame is the same picture, so an
        MP4 and an AVI recorded one after the other hold the same frames."""
        with start() as app:
            load_ball_and_brush(app)
            app.click("Stop Rotating")
            type_value(app, "XY Jitter", "0")
            app.click("Render Painterly")
            time.sleep(1)
            type_value(app, "AVI Record Length (sec): ", "1")
            mp4 = self.record_until_done(app, "still.mp4")
            avi = self.record_until_done(app, "still.avi")
        count, raw = check_readers(self, avi, WIDTH, HEIGHT, 15)
        self.assertEqual(count, 15)
        by_ffmpeg, by_gstreamer = ffmpeg_frames(mp4), gstreamer_frames(mp4, WIDTH)
        self.assertEqual(len(by_ffmpeg), len(raw))
        self.assertEqual(len(by_gstreamer), len(raw))
        worst_ffmpeg, worst_gstreamer = psnr(raw, by_ffmpeg), psnr(raw, by_gstreamer)
        print(f"MP4 against the raw frames: worst frame {worst_ffmpeg:.1f} dB through ffmpeg, "
              f"{worst_gstreamer:.1f} dB through GStreamer", file=sys.stderr)
        self.assertGreaterEqual(worst_ffmpeg, 40)
        self.assertGreaterEqual(worst_gstreamer, 40)

    def test_a_killed_mp4_recording_stays_playable(self):
        with start() as app:
            movie = start_recording(app, name="output.mp4")
            app.wait_for(lambda: file_size(movie) > 50000, "the movie to grow", 30)
            app.proc.send_signal(signal.SIGKILL)
            app.wait_exit(10)
        codec, w, h, _, rate, frames = ffprobe_stream(movie)
        self.assertEqual((codec, w, h, rate), ("h264", WIDTH, HEIGHT, "15/1"))
        self.assertGreater(frames, 1)
        self.assertEqual(len(ffmpeg_frames(movie)), frames * 3 * WIDTH * HEIGHT)
        self.assertEqual(len(gstreamer_frames(movie, WIDTH)), frames * 3 * WIDTH * HEIGHT)


if __name__ == "__main__":
    unittest.main()

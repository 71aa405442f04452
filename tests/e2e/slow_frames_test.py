"""Input while frames are slow: the real program at its heaviest settings,
typed into and clicked with xdotool."""

import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import run  # noqa: E402
from model_test import start  # noqa: E402
from painterly_test import load_ball_and_brush, type_value  # noqa: E402


def movie_frames(path):
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                            "stream=nb_read_frames", "-of", "json", path], check=True, capture_output=True, text=True)
    return int(json.loads(probe.stdout)["streams"][0]["nb_read_frames"])


class SlowFramesTest(unittest.TestCase):
    def test_input_handled_one_event_per_frame(self):
        """A click acted minutes later and a name took a frame a character."""
        with start() as app:
            app.resize(1000, 800)
            app.wait_for(lambda: app.layout()["Load OBJ Model"][0] >= 700, "the panel docked at the new right edge")
            load_ball_and_brush(app)
            # Strokes as large as the picture, 20000 of them: seconds a frame.
            type_value(app, "Num Strokes", "20000")
            type_value(app, "Base Stroke Size", "1")
            type_value(app, "Stroke Growth", "2")
            type_value(app, "AVI Framerate: ", "30")
            type_value(app, "AVI Record Length (sec): ", "30")
            app.click("Render Painterly")
            app.click("Record AVI")
            first = os.path.join(app.cwd, "output.avi")
            app.wait_for(lambda: os.path.exists(first), "the first frame of the movie", 120)
            app.wait_for(lambda: "STOP Recording" in app.layout(), "the button renamed in the panel", 120)

            # While a frame is drawn: a click in "AVI Filename: ", a new name
            # of 26 letters, a click on "STOP Recording", all in one go.
            name = "abcdefghijklmnopqrstuv.avi"
            wx, wy, _, _ = app.geometry()
            areas = app.layout()
            fx, fy, fw, fh = areas["AVI Filename: "]
            sx, sy, sw, sh = areas["STOP Recording"]
            run("xdotool", "mousemove", str(wx + fx + fw // 2), str(wy + fy + fh // 2), "click", "1",
                "key", "ctrl+a", "BackSpace")
            run("xdotool", "type", "--delay", "0", name)  # takes every argument after it as text
            run("xdotool", "mousemove", str(wx + sx + sw // 2), str(wy + sy + sh // 2), "click", "1")
            app.wait_for(lambda: "Record AVI" in app.layout(), "the recording to stop", 120)
            frames = movie_frames(first)
            self.assertLessEqual(frames, 4, "frames drawn before the queued click, keys and click were handled")

            # The whole name was typed: the next movie takes it.
            app.click("Record AVI")
            app.wait_for(lambda: os.path.exists(os.path.join(app.cwd, name)), "a movie named " + name, 120)
            # The movie's first frame is written before the panel shows the
            # button's new name.
            app.wait_for(lambda: "STOP Recording" in app.layout(), "the button renamed in the panel", 120)
            app.click("STOP Recording")
            app.wait_for(lambda: "Record AVI" in app.layout(), "the second recording to stop", 120)
            self.assertIsNone(app.proc.poll())


if __name__ == "__main__":
    unittest.main()

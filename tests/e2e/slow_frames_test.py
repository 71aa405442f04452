"""Input while frames are slow: the real program painting large strokes,
clicked into and typed at with xdotool while a frame is drawn."""

import json
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import run  # noqa: E402
from model_test import start  # noqa: E402
from painterly_test import load_ball_and_brush, type_value  # noqa: E402

# The waits end on what the program does, not on a clock: a loaded machine
# draws these frames many times slower.
PATIENCE = 120.0


def movie_frames(path):
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                            "stream=nb_read_frames", "-of", "json", path], check=True, capture_output=True, text=True)
    return int(json.loads(probe.stdout)["streams"][0]["nb_read_frames"])


def layout_with(app, label):
    """The first panel layout the program publishes that holds `label`, read
    once: the areas clicked are the ones of that layout."""
    deadline = time.time() + PATIENCE
    while time.time() < deadline:
        areas = app.layout()
        if label in areas:
            return areas
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {label!r} in the panel")


def centre(app, area):
    wx, wy, _, _ = app.geometry()
    x, y, w, h = area
    return str(wx + x + w // 2), str(wy + y + h // 2)


class SlowFramesTest(unittest.TestCase):
    def test_input_handled_one_event_per_frame(self):
        """A click acted minutes later and a name took a frame a character."""
        with start() as app:
            load_ball_and_brush(app)
            # Typed while the frames are still the plain view's, quick ones,
            # so that each double-click is seen as one.  Strokes as wide as
            # the ball make each painted frame a fraction of a second to
            # seconds in the default window.
            type_value(app, "Base Stroke Size", "1")
            type_value(app, "Stroke Growth", "2")
            app.click("Render Painterly")
            app.click("Record AVI")
            first = os.path.join(app.cwd, "output.avi")
            app.wait_for(lambda: os.path.exists(first), "the first frame of the movie", PATIENCE)
            areas = layout_with(app, "STOP Recording")

            # While a frame is drawn: a click in "AVI Filename: ", a new name
            # of 26 characters and a click on "STOP Recording", sent by one
            # xdotool in a millisecond, so that they all wait in the queue
            # for the same frame however slow the machine is.
            name = "abcdefghijklmnopqrstuv.avi"
            keys = [{".": "period"}.get(c, c) for c in name]
            run("xdotool", "mousemove", *centre(app, areas["AVI Filename: "]), "click", "1",
                "key", "--delay", "0", "ctrl+a", "BackSpace", *keys,
                "mousemove", *centre(app, areas["STOP Recording"]), "click", "1")
            app.wait_for_status_line("Saved output.avi: ", PATIENCE)
            self.assertLessEqual(movie_frames(first), 4,
                                 "frames drawn before the queued click, keys and click were handled")

            # The whole name was typed: the next movie takes it.
            run("xdotool", "mousemove", *centre(app, layout_with(app, "Record AVI")["Record AVI"]), "click", "1")
            app.wait_for(lambda: os.path.exists(os.path.join(app.cwd, name)), "a movie named " + name, PATIENCE)
            run("xdotool", "mousemove", *centre(app, layout_with(app, "STOP Recording")["STOP Recording"]), "click", "1")
            app.wait_for_status_line(f"Saved {name}: ", PATIENCE)
            self.assertIsNone(app.proc.poll())


if __name__ == "__main__":
    unittest.main()

"""Models as other tools export them, in the real program: in millimetres,
off the origin, in several materials with a concave face; round in a window
of odd size; painted and recorded; a file without faces said so."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Brushlume  # noqa: E402
from model_test import replace_text  # noqa: E402
from painterly_test import type_value  # noqa: E402

PROGRAM = os.environ["BRUSHLUME_PROGRAM"]
ASSETS = os.environ["BRUSHLUME_ASSETS"]
MAKE_TEST_MODELS = os.environ["BRUSHLUME_MAKE_TEST_MODELS"]
SHOTS = os.environ.get("BRUSHLUME_SCREENSHOTS")

POINTS = "# points only\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1\n"


def start(size=None):
    cwd = tempfile.mkdtemp(prefix="brushlume-cwd-")
    subprocess.run([MAKE_TEST_MODELS, cwd], check=True)
    shutil.copy(os.path.join(ASSETS, "brush1.tga"), cwd)
    with open(os.path.join(cwd, "points.obj"), "w") as f:
        f.write(POINTS)
    return Brushlume(PROGRAM, cwd=cwd)


def load(app, name):
    replace_text(app, "OBJ Filename: ", name)
    before = app.stdout().count("File length: ")
    app.click("Load OBJ Model")
    app.wait_for(lambda: app.stdout().count("File length: ") > before, f"{name} to load")


def hold_still(app, x_nudges=0, y_nudges=0):
    """Stops the turning, back to the unturned pose, then nudged by the keys."""
    app.click("Stop Rotating")
    app.click("Reset Rotations")
    app.move_to(100, 100)
    app.key(*(["d"] * x_nudges + ["e"] * y_nudges))


def drawing_area(app):
    _, _, w, h = app.geometry()
    return w - 300, h


def lit_bounds(pixels, width):
    xs = [i % width for i, p in enumerate(pixels) if p != (0, 0, 0)]
    ys = [i // width for i, p in enumerate(pixels) if p != (0, 0, 0)]
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def count(pixels, test):
    return sum(1 for p in pixels if test(*p))


class ModelsTest(unittest.TestCase):
    def test_a_model_in_millimetres_off_the_origin_shows_whole_in_its_materials(self):
        with start() as app:
            load(app, "kiosk_mm.obj")
            hold_still(app, x_nudges=35, y_nudges=30)
            w, h = drawing_area(app)
            pixels = app.still_picture((0, 0, w, h))
            if SHOTS:
                app.screenshot().save_png(os.path.join(SHOTS, "kiosk.png"))
            bounds = lit_bounds(pixels, w)
            self.assertIsNotNone(bounds, "the model shows")
            x0, y0, x1, y1 = bounds
            self.assertTrue(0 < x0 and 0 < y0 and x1 < w - 1 and y1 < h - 1, "whole, nothing at the edges")
            self.assertLess(abs((x0 + x1) / 2 - w / 2), w / 8, "turning about its own centre")
            self.assertGreater(count(pixels, lambda r, g, b: r > g + 50 and r > b + 50), 2000, "brick walls")
            self.assertGreater(count(pixels, lambda r, g, b: g > r + 15 and g > b + 5), 300, "green roof")
            self.assertGreater(count(pixels, lambda r, g, b: r > 120 and g > 100 and b < 60 and g > r / 2), 600,
                               "the yellow star, a colour without image")

    def test_a_sphere_is_round_in_a_window_of_odd_width(self):
        with start() as app:
            quit_before = app.layout()["Quit"][0]
            app.resize(1001, 703)
            app.wait_for(lambda: app.geometry()[2:] == (1001, 703), "the new size")
            app.wait_for(lambda: app.layout()["Quit"][0] != quit_before, "the panel to move")
            load(app, "ball_mm.obj")
            hold_still(app)
            w, h = drawing_area(app)
            pixels = app.still_picture((0, 0, w, h))
            if SHOTS:
                app.screenshot().save_png(os.path.join(SHOTS, "ball-odd-window.png"))
            x0, y0, x1, y1 = lit_bounds(pixels, w)
            self.assertLessEqual(abs((x1 - x0) - (y1 - y0)), 2, f"round: {x1 - x0 + 1} x {y1 - y0 + 1}")
            self.assertLess(abs((x0 + x1) / 2 - (w - 1) / 2), 2)
            self.assertLess(abs((y0 + y1) / 2 - (h - 1) / 2), 2)

    def test_a_painted_recording_of_such_a_model_decodes_completely(self):
        with start() as app:
            load(app, "kiosk_mm.obj")
            app.click("Load Brush Image")
            app.wait_for_output("Image brush1.tga loaded.\n")
            app.click("Render Painterly")
            type_value(app, "AVI Record Length (sec): ", "1")
            movie = os.path.join(app.cwd, "output.avi")
            app.click("Record AVI")
            # A short recording may be over before the button is seen to change.
            app.wait_for(lambda: os.path.exists(movie) and "Record AVI" in app.layout(),
                         "the recording to stop by itself", 120)
            if SHOTS:
                app.screenshot().save_png(os.path.join(SHOTS, "kiosk-painterly.png"))
            decode = subprocess.run(["ffmpeg", "-v", "error", "-i", movie, "-f", "null", "-"],
                                    capture_output=True, text=True)
            self.assertEqual(decode.returncode, 0)
            self.assertEqual(decode.stderr, "", "decoded without a complaint")
            probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
                                    "-show_entries", "stream=nb_read_frames,width,height", "-of", "json", movie],
                                   check=True, capture_output=True, text=True)
            stream = json.loads(probe.stdout)["streams"][0]
            self.assertEqual(int(stream["nb_read_frames"]), 15)
            self.assertEqual((stream["width"], stream["height"]), (500, 600))

    def test_a_file_without_faces_says_so(self):
        with start() as app:
            load(app, "points.obj")
            app.wait_for_output("Model ./points.obj has no faces.\n")
            lines = app.stdout().splitlines()
            self.assertEqual(lines[-5:], ["Found vertices: 3 0 0", "Found faces: 1", f"File length: {len(POINTS)}",
                                          "Skipped 1 faces with fewer than three corners.",
                                          "Model ./points.obj has no faces."])
            time.sleep(0.3)
            self.assertIsNone(app.proc.poll(), "the program goes on")


if __name__ == "__main__":
    unittest.main()

"""Loading and watching the sample model in the real program."""

import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Brushlume  # noqa: E402

PROGRAM = os.environ["BRUSHLUME_PROGRAM"]
ASSETS = os.environ["BRUSHLUME_ASSETS"]
SHOTS = os.environ.get("BRUSHLUME_SCREENSHOTS")


def assets_copy():
    """A fresh folder holding a copy of the sample assets."""
    cwd = tempfile.mkdtemp(prefix="brushlume-cwd-")
    shutil.copytree(ASSETS, cwd, dirs_exist_ok=True)
    return cwd


def start(*args):
    """The program in a copy of the sample assets, given `args`."""
    return Brushlume(PROGRAM, cwd=assets_copy(), args=args)


def replace_text(app, label, text):
    app.click(label)
    app.key("ctrl+a", "BackSpace")
    app.type_text(text)
    app.click_at(10, 10)  # leave the field


PICTURE = (0, 0, 500, 600)  # the drawing area of the default window


def picture(shot):
    return shot.region(*PICTURE)


def colourful(pixels):
    """Pixels that are neither black nor grey: the texture shows through."""
    return sum(1 for r, g, b in pixels if max(r, g, b) - min(r, g, b) > 40)


class ModelTest(unittest.TestCase):
    def test_loading_the_ball_reports_and_shows_it_lit_textured_and_turning(self):
        with start() as app:
            app.click("Load OBJ Model")
            app.wait_for_output("File length: ")
            out = app.stdout().splitlines()
            self.assertRegex(out[0], r"^Found vertices: \d+ \d+ \d+$")
            self.assertRegex(out[1], r"^Found faces: \d+$")
            self.assertRegex(out[2], r"^File length: \d+$")
            time.sleep(1.0)
            first = app.screenshot()
            time.sleep(0.5)
            second = app.screenshot()
            if SHOTS:
                first.save_png(os.path.join(SHOTS, "model.png"))
            lit = [p for p in picture(first) if p != (0, 0, 0)]
            self.assertGreater(len(lit), 500 * 600 // 10, "the ball covers a good part of the picture")
            self.assertGreater(colourful(lit), len(lit) // 4, "the ball is textured in colour")
            self.assertNotEqual(picture(first), picture(second), "the ball turns")

    def test_stop_freezes_the_ball_and_reset_snaps_it_back(self):
        with start() as app:
            app.click("Load OBJ Model")
            app.wait_for_output("File length: ")
            time.sleep(1.0)
            app.click("Stop Rotating")
            stopped = app.still_picture(PICTURE)
            time.sleep(0.5)
            self.assertEqual(stopped, picture(app.screenshot()), "a stopped ball stays still")
            app.click("Reset Rotations")
            reset = app.still_picture(PICTURE)
            self.assertNotEqual(reset, stopped, "reset turns it back")
            # The nudge keys still turn it, and undo each other.
            app.move_to(250, 300)
            app.key("d")
            self.assertNotEqual(app.still_picture(PICTURE), reset)
            app.key("f")
            self.assertEqual(app.still_picture(PICTURE), reset)
            # Reset goes back to the one unrotated pose, from wherever the ball was.
            app.key("d", "d", "e")
            self.assertNotEqual(app.still_picture(PICTURE), reset)
            app.click("Reset Rotations")
            self.assertEqual(app.still_picture(PICTURE), reset)

    def test_brush_loads_and_a_missing_brush_is_reported(self):
        with start() as app:
            app.click("Load Brush Image")
            app.wait_for_output("Image brush1.tga loaded.\n")
            replace_text(app, "Brush Image Filename: ", "nothere.tga")
            app.click("Load Brush Image")
            app.wait_for_output("Could not load image nothere.tga!\n")
            time.sleep(0.3)
            self.assertIsNone(app.proc.poll(), "the program goes on")

    def test_a_missing_model_ends_the_program_with_status_10(self):
        with start() as app:
            replace_text(app, "OBJ Filename: ", "nothere.obj")
            app.click("Load OBJ Model")
            self.assertEqual(app.wait_exit(), 10, app.stdout())
            self.assertIn("File ./nothere.obj could not be opened!", app.stderr())


if __name__ == "__main__":
    unittest.main()

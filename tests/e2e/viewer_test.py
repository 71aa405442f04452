"""The viewer's additions in the real program: a mistyped brush name keeps
the brush, "p" saves the picture the screen shows, Home and the middle
button, and scripts/run.sh on a first run."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Brushlume, Screenshot  # noqa: E402
from model_test import PICTURE, load_still_ball, picture, replace_text, start  # noqa: E402
from painterly_test import load_ball_and_brush, type_value  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHOTS = os.environ.get("BRUSHLUME_SCREENSHOTS")


def png_rows(path):
    """A PNG file's pixels as RGB rows from the top, as a screenshot region."""
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    w, h = (int(v) for v in subprocess.run(["identify", "-format", "%w %h", path], check=True,
                                           capture_output=True, text=True).stdout.split())
    shot = Screenshot(w, h, out)
    return w, h, shot.region(0, 0, w, h)


def lit(pixels):
    return sum(1 for p in pixels if p != (0, 0, 0))


class ViewerTest(unittest.TestCase):
    def test_a_mistyped_brush_name_keeps_the_brush(self):
        with start() as app:
            load_ball_and_brush(app)
            app.click("Stop Rotating")
            app.click("Render Painterly")
            type_value(app, "XY Jitter", "0")
            painted = app.still_picture(PICTURE)
            replace_text(app, "Brush Image Filename: ", "nothere.tga", enter=True)
            app.wait_for_output("Could not load image nothere.tga!\n")
            app.alive()
            self.assertTrue(app.still_picture(PICTURE) == painted, "the strokes keep the loaded brush")

    def test_p_saves_the_picture_the_screen_shows(self):
        with start() as app:
            shown = load_still_ball(app)
            app.move_to(250, 300)
            app.key("p")
            saved = os.path.join(app.cwd, "brushlume-0001.png")
            app.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, "the picture file")
            time.sleep(0.3)
            w, h, rows = png_rows(saved)
            self.assertEqual((w, h), (500, 600), "the drawing area")
            self.assertTrue(rows == shown, "what the screen shows")
            # The button does the same, into the next number.
            app.click("Save Picture")
            app.wait_for(lambda: os.path.exists(os.path.join(app.cwd, "brushlume-0002.png")), "the second file")
            self.assertNotIn("brushlume-0001.png", app.stdout(), "told in the status area, not on the console")

    def test_home_frames_the_model_and_the_middle_button_pans(self):
        with start() as app:
            app.click("Load OBJ Model")
            app.wait_for_output("File length: ")
            app.click("Stop Rotating")
            app.click("Reset Rotations")
            loaded = app.still_picture(PICTURE)
            # A middle-button drag moves the ball with the pointer.
            app.move_to(250, 300)
            subprocess.run(["xdotool", "mousedown", "2"], check=True)
            for step in range(1, 11):
                app.move_to(250 + 6 * step, 300)
                time.sleep(0.03)
            subprocess.run(["xdotool", "mouseup", "2"], check=True)
            panned = app.still_picture(PICTURE)
            width = 500
            left = lambda pixels: min(i % width for i, p in enumerate(pixels) if p != (0, 0, 0))
            # The plane of the ball's centre follows the pointer; its outline,
            # nearer, a little more.
            self.assertTrue(55 <= left(panned) - left(loaded) <= 72, left(panned) - left(loaded))
            # Home puts it back in the middle, the sphere round its box inside
            # the picture.
            app.key("Home")
            framed = app.still_picture(PICTURE)
            self.assertGreater(lit(framed), 500 * 600 // 20)
            self.assertTrue(all(p == (0, 0, 0) for p in framed[:width]), "nothing cut at the top")
            self.assertGreater(left(framed), 0, "nor at the side")
            self.assertAlmostEqual(left(framed), width - 1 - max(i % width for i, p in enumerate(framed)
                                                                   if p != (0, 0, 0)), delta=2)
            if SHOTS:
                app.screenshot().save_png(os.path.join(SHOTS, "framed.png"))
            app.click("Reset View")
            self.assertTrue(app.still_picture(PICTURE) == loaded, "as loaded, unturned")

    def test_run_script_without_arguments_starts_on_the_sample_outside_the_sources(self):
        work = tempfile.mkdtemp(prefix="brushlume-work-")
        env = dict(os.environ, BRUSHLUME_WORK_DIR=os.path.join(work, "first-run"))
        # The script builds first; the build tree the tests run from is
        # already built, so this only checks it.
        app = Brushlume(os.path.join(ROOT, "scripts", "run.sh"), cwd=work, env=env)
        with app:
            app.wait_for_output("/assets/brush1.tga loaded.\n")
            app.wait_for_output("File length: ")
            self.assertIn(f"Brushlume runs in {work}/first-run: movies and pictures are written there.",
                          app.stdout())
            time.sleep(0.5)
            self.assertGreater(lit(picture(app.screenshot())), 500 * 600 // 10, "the ball shows at once")
            app.move_to(250, 300)
            app.key("p")
            app.wait_for(lambda: os.path.exists(os.path.join(work, "first-run", "brushlume-0001.png")),
                         "the picture in the working folder")
            self.assertFalse(os.path.exists(os.path.join(ROOT, "assets", "brushlume-0001.png")))
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()

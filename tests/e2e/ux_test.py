"""What a user of a 3D viewer expects, in the real program: a model named on
the command line, the mouse in the picture, Enter in a file name, hints on
the spinners, and the status area below the panel while recording."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Brushlume  # noqa: E402
from model_test import PICTURE, colourful, picture, start  # noqa: E402
from painterly_test import type_value  # noqa: E402

PROGRAM = os.environ["BRUSHLUME_PROGRAM"]
ASSETS = os.environ["BRUSHLUME_ASSETS"]
SHOTS = os.environ.get("BRUSHLUME_SCREENSHOTS")

# The colours of the status area: ImGui's progress bar, the failure text.
BAR = (230, 179, 0)
FAILURE = (255, 140, 63)


def lit(pixels):
    return sum(1 for p in pixels if p != (0, 0, 0))


def near(pixels, colour, tolerance=12):
    return sum(1 for p in pixels if all(abs(a - b) <= tolerance for a, b in zip(p, colour)))


def status_area(app, shot):
    """The pixels between the panel's last row and the window's bottom."""
    x, y, w, h = app.layout()["Quit"]
    return shot.region(x, y + h + 2, x + w, shot.height)


def still(app):
    app.click("Stop Rotating")
    return app.still_picture(PICTURE)


class CommandLineTest(unittest.TestCase):
    def run_program(self, *args, cwd=None):
        return subprocess.run([PROGRAM, *args], cwd=cwd or tempfile.mkdtemp(prefix="brushlume-cwd-"),
                              capture_output=True, text=True, timeout=30, stdin=subprocess.DEVNULL)

    def test_a_model_named_on_the_command_line_is_in_the_first_picture(self):
        with start("beachball.obj", "--brush", "brush1.tga") as app:
            app.wait_for_output("File length: ")
            out = app.stdout()
            self.assertLess(out.index("Image brush1.tga loaded.\n"), out.index("Found vertices: "),
                            "the brush is loaded first")
            shot = app.screenshot()
            if SHOTS:
                shot.save_png(os.path.join(SHOTS, "command_line.png"))
            pixels = picture(shot)
            self.assertGreater(lit(pixels), 500 * 600 // 10, "the ball is there from the start")
            self.assertGreater(colourful(pixels), lit(pixels) // 4, "textured from its MTL")

    def test_an_absolute_model_name_is_found(self):
        # The ball in a folder of its own; its MTL is looked up in the
        # working folder, as the button looks it up, so it shows untextured.
        folder = tempfile.mkdtemp(prefix="brushlume-models-")
        shutil.copy(os.path.join(ASSETS, "beachball.obj"), folder)
        with Brushlume(PROGRAM, cwd=tempfile.mkdtemp(prefix="brushlume-cwd-"),
                       args=[os.path.join(folder, "beachball.obj")]) as app:
            app.wait_for_output("File length: ")
            time.sleep(0.5)
            self.assertIsNone(app.proc.poll())
            self.assertGreater(lit(picture(app.screenshot())), 500 * 600 // 10)

    def test_help_unknown_options_and_a_missing_model(self):
        done = self.run_program("--help")
        self.assertEqual(done.returncode, 0)
        self.assertTrue(done.stdout.startswith("Usage: brushlume [MODEL.obj] [--brush IMAGE]\n"), done.stdout)
        self.assertEqual(done.stderr, "")
        done = self.run_program("--brsh", "brush1.tga")
        self.assertEqual(done.returncode, 2)
        self.assertTrue(done.stderr.startswith("brushlume: unknown option --brsh\nUsage: brushlume"), done.stderr)
        self.assertEqual(done.stdout, "")
        done = self.run_program("nothere.obj")
        self.assertEqual(done.returncode, 10)
        self.assertIn("File ./nothere.obj could not be opened!\n", done.stderr)

    def test_run_script_passes_its_arguments_on(self):
        script = os.path.join(os.path.dirname(ASSETS), "scripts", "run.sh")
        with open(script) as f:
            self.assertIn('exec "$root/build/brushlume" "$@"', f.read())


class MouseAndKeysTest(unittest.TestCase):
    def test_dragging_in_the_picture_turns_the_model_and_a_click_does_not(self):
        with start("beachball.obj") as app:
            app.wait_for_output("File length: ")
            before = still(app)
            app.click_at(250, 300)
            self.assertEqual(app.still_picture(PICTURE), before, "a click turns nothing")
            app.drag(200, 300, 300, 300)
            across = app.still_picture(PICTURE)
            self.assertNotEqual(across, before, "a sideways drag turns the ball")
            app.drag(250, 250, 250, 330)
            self.assertNotEqual(app.still_picture(PICTURE), across, "so does an upright one")

    def test_the_wheel_moves_translate_z_in_the_panel_within_its_limits(self):
        with start("beachball.obj") as app:
            app.wait_for_output("File length: ")
            before = still(app)
            x, y, w, h = app.layout()["Translate (Z)"]
            spinner = app.screenshot().region(x, y, x + w, y + h)
            app.wheel(250, 300, 5)
            nearer = app.still_picture(PICTURE)
            self.assertNotEqual(app.screenshot().region(x, y, x + w, y + h), spinner,
                                "the spinner shows the new value")
            self.assertGreater(lit(nearer), lit(before), "the ball comes nearer")
            # Past the far limit the ball stops shrinking.
            app.wheel(250, 300, -60)
            far = app.still_picture(PICTURE)
            self.assertLess(lit(far), lit(before))
            app.wheel(250, 300, -5)
            self.assertEqual(app.still_picture(PICTURE), far, "held at the limit")

    def test_enter_in_the_obj_file_name_loads_the_model(self):
        with start() as app:
            app.click("OBJ Filename: ", right_end=True)
            app.key("Return")
            app.wait_for_output("File length: ")
            time.sleep(0.5)
            self.assertGreater(lit(picture(app.screenshot())), 500 * 600 // 10)
            app.click("Brush Image Filename: ", right_end=True)
            app.key("Return")
            app.wait_for_output("Image brush1.tga loaded.\n")

    def test_hovering_a_spinner_shows_its_limits(self):
        with start() as app:
            x, y, w, h = app.layout()["Num Strokes"]
            app.move_to(100, 100)
            time.sleep(0.3)
            below = (x - 180, y + h, x + w, y + h + 60)
            plain = app.screenshot().region(*below)
            app.move_to(x + w // 2, y + h // 2)
            time.sleep(0.5)
            shot = app.screenshot()
            if SHOTS:
                shot.save_png(os.path.join(SHOTS, "spinner_hint.png"))
            self.assertNotEqual(shot.region(*below), plain, "a tooltip opens under the pointer")
            app.move_to(100, 100)
            time.sleep(0.5)
            self.assertEqual(app.screenshot().region(*below), plain, "and closes when it leaves")


class StatusAreaTest(unittest.TestCase):
    def test_the_status_area_follows_a_recording_and_tells_where_it_was_saved(self):
        with start("beachball.obj", "--brush", "brush1.tga") as app:
            app.wait_for_output("File length: ")
            # Slow frames, as a user's long recording has: 150 of them.
            app.click("Render Painterly")
            type_value(app, "Num Strokes", "20000")
            type_value(app, "AVI Record Length (sec): ", "10")
            time.sleep(0.3)
            app.click("Record AVI")
            time.sleep(2.5)
            first = app.screenshot()
            time.sleep(1.5)
            second = app.screenshot()
            if SHOTS:
                second.save_png(os.path.join(SHOTS, "recording.png"))
            self.assertGreater(near(status_area(app, second), BAR), near(status_area(app, first), BAR),
                               "the progress bar grows")
            app.click("STOP Recording")
            # In the status area only: the console keeps its own lines.
            saved = app.wait_for_status_line("Saved output.avi: ")
            match = re.match(r"^Saved output\.avi: (\d+) frames, (\d+\.\d+) MB$", saved)
            self.assertIsNotNone(match, saved)
            self.assertNotIn("Saved", app.stdout())
            # The movie holds the frames the line counts, of the picture alone:
            # the status area is in the panel's window, not in the movie.
            probe = subprocess.run(
                ["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                 "stream=width,height,nb_read_frames", "-of", "csv=p=0", os.path.join(app.cwd, "output.avi")],
                check=True, capture_output=True, text=True).stdout.strip()
            self.assertEqual(probe, f"500,600,{match.group(1)}")
            frames = int(match.group(1))
            # The finished file's size: the frames, headers and index.
            size = os.path.getsize(os.path.join(app.cwd, "output.avi"))
            self.assertGreater(size, frames * 500 * 600 * 3)
            self.assertAlmostEqual(float(match.group(2)), size / 1e6, delta=0.05)
            time.sleep(1.5)
            self.assertEqual(near(status_area(app, app.screenshot()), BAR), 0, "no bar after the recording")

    def test_a_movie_that_cannot_be_created_shows_the_writers_message(self):
        with start("beachball.obj") as app:
            app.wait_for_output("File length: ")
            shot = app.screenshot()
            self.assertEqual(near(status_area(app, shot), FAILURE), 0)
            app.click("AVI Filename: ", right_end=True)
            app.key("ctrl+a", "BackSpace")
            app.type_text("missing/output.avi")
            app.click_at(10, 10)
            app.click("Record AVI")
            app.wait_for_output("Appending frame failed!\n")
            time.sleep(1.5)
            shot = app.screenshot()
            if SHOTS:
                shot.save_png(os.path.join(SHOTS, "movie_failure.png"))
            self.assertGreater(near(status_area(app, shot), FAILURE), 50, "the message in the warning colour")
            self.assertNotIn("Unable to Create the Movie File", app.stdout(), "the console keeps its own lines")


if __name__ == "__main__":
    unittest.main()

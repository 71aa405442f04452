"""The application shell as a user meets it: the window, the panel, quitting,
typing into the panel, resizing."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Brushlume  # noqa: E402

PROGRAM = os.environ["BRUSHLUME_PROGRAM"]
SHOTS = os.environ.get("BRUSHLUME_SCREENSHOTS")


def start():
    # An empty folder: nothing there to load by accident.
    return Brushlume(PROGRAM, cwd=tempfile.mkdtemp(prefix="brushlume-cwd-"))


class ShellTest(unittest.TestCase):
    def test_window_shows_a_black_picture_and_the_panel_at_the_right(self):
        with start() as app:
            x, y, w, h = app.geometry()
            self.assertEqual((w, h), (800, 600))
            time.sleep(0.5)
            shot = app.screenshot()
            if SHOTS:
                shot.save_png(os.path.join(SHOTS, "shell.png"))
            layout = app.layout()
            panel_left = min(area[0] for area in layout.values())
            self.assertGreater(panel_left, 450, "controls sit in the right part of the window")
            self.assertTrue(all(p == (0, 0, 0) for p in shot.region(0, 0, 490, 600)), "the picture is black")
            panel_pixels = shot.region(510, 0, 800, 600)
            self.assertGreater(sum(p != (0, 0, 0) for p in panel_pixels), len(panel_pixels) // 2,
                               "the panel is drawn")
            for label in ["Brush Image Filename: ", "Load Brush Image", "OBJ Filename: ", "Load OBJ Model",
                          "AVI Filename: ", "AVI Framerate: ", "AVI Record Length (sec): ", "Record AVI",
                          "Render Painterly", "Translate (Z)", "Rotation Speed (X)", "Rotation Speed (Y)",
                          "Rotation Speed (Z)", "Stop Rotating", "Reset Rotations", "Num Strokes",
                          "Base Stroke Size", "Stroke Growth", "Orient Along Edges", "Gradient Threshold",
                          "Noise Parameters", "XY Jitter", "Quit"]:
                self.assertIn(label, layout)
                lx, ly, lw, lh = layout[label]
                self.assertTrue(0 <= ly and ly + lh <= 600 and lx + lw <= 800, f"{label} lies inside the window")
            tops = [layout[label][1] for label in ["Brush Image Filename: ", "Load OBJ Model", "Record AVI",
                                                   "Translate (Z)", "Num Strokes", "XY Jitter", "Quit"]]
            self.assertEqual(tops, sorted(tops), "the controls form one column in panel order")

    def test_q_and_esc_in_the_picture_quit_with_status_0(self):
        for key in ["q", "Escape"]:
            with self.subTest(key=key), start() as app:
                app.move_to(200, 300)
                app.key(key)
                self.assertEqual(app.wait_exit(), 0)

    def test_quit_button_ends_with_status_0(self):
        with start() as app:
            app.click("Quit")
            self.assertEqual(app.wait_exit(), 0)

    def test_other_keys_in_the_picture_do_nothing(self):
        with start() as app:
            app.move_to(200, 300)
            app.key("Q", "D", "Left", "F1", "x")
            time.sleep(0.3)
            self.assertIsNone(app.proc.poll())

    def test_typing_q_into_a_file_name_edits_it_and_does_not_quit(self):
        with start() as app:
            app.click("OBJ Filename: ", right_end=True)
            app.key("End")
            # The pointer leaves the panel: keys still belong to the active field.
            app.move_to(200, 300)
            app.type_text("q")
            time.sleep(0.3)
            self.assertIsNone(app.proc.poll(), "typing q into the field must not quit")
            # The edited name is what "Load OBJ Model" now tries to open.
            app.click("Load OBJ Model")
            self.assertEqual(app.wait_exit(), 10)
            self.assertIn("File ./beachball.objq could not be opened!", app.stderr())

    def test_a_click_in_the_picture_gives_the_keys_back(self):
        with start() as app:
            app.click("AVI Filename: ", right_end=True)
            app.click_at(200, 300)
            app.key("q")
            self.assertEqual(app.wait_exit(), 0)

    def test_resized_window_keeps_the_panel_docked_at_the_right(self):
        with start() as app:
            before = app.layout()["Quit"]
            app.resize(1000, 500)
            app.wait_for(lambda: app.layout()["Quit"][0] != before[0], "the panel to move")
            time.sleep(0.5)
            after = app.layout()
            self.assertEqual(after["Quit"][0] - before[0], 200, "the panel moved with the right edge")
            self.assertEqual(after["Quit"][2], before[2], "the panel kept its width")
            shot = app.screenshot()
            self.assertEqual((shot.width, shot.height), (1000, 500))
            self.assertTrue(all(p == (0, 0, 0) for p in shot.region(0, 0, 690, 500)))


def run_without_window(*args):
    """The program run to its end with no display at all."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    return subprocess.run([PROGRAM, *args], env=env, capture_output=True, text=True, timeout=30)


class CommandLineTest(unittest.TestCase):
    def test_bad_usage_says_what_was_wrong_before_the_usage(self):
        """The usage was printed without naming what was wrong."""
        usage = run_without_window("--help").stdout
        self.assertTrue(usage.startswith("Usage: brushlume [MODEL.obj] [--brush IMAGE]\n"), usage)
        for args, line in [(("--bogus",), "unknown option --bogus"),
                           (("a.obj", "b.obj"), 'one model only: "b.obj" follows "a.obj"'),
                           (("--brush", "a.tga", "--brush", "b.tga"), "--brush: given more than once"),
                           (("-geometry",), "-geometry: a value is missing"),
                           (("-geometry", "large"), '-geometry: "large" is not a geometry (WIDTHxHEIGHT+X+Y)')]:
            with self.subTest(args=args):
                result = run_without_window(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr, f"brushlume: {line}\n{usage}")
                self.assertEqual(result.stdout, "")

    def test_the_windowing_librarys_own_options_reach_it(self):
        """-display, -geometry and the rest were dropped when the command
        line was added."""
        display = os.environ["DISPLAY"]
        cases = [(["-display", display, "-geometry", "640x480+30+40"], (30, 40, 640, 480)),
                 # The parts a geometry leaves out are the window's own.
                 (["-display", display, "-geometry", "+120+90", "-sync"], (120, 90, 800, 600)),
                 (["-display", display, "-geometry", "900x500"], (50, 50, 900, 500))]
        for args, geometry in cases:
            with self.subTest(args=args):
                # The display named is the only one there is.
                app = Brushlume(PROGRAM, cwd=tempfile.mkdtemp(prefix="brushlume-cwd-"), env={"DISPLAY": ""},
                                args=args)
                with app:
                    self.assertEqual(app.geometry(), geometry)
                    app.move_to(100, 100)
                    app.key("q")
                    self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()

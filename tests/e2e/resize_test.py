"""The panel right after the window is resized: drawn where its controls are,
and the first click goes to the control drawn under the pointer."""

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

BUTTONS = ["Load Brush Image", "Load OBJ Model", "Record AVI", "Stop Rotating", "Reset Rotations", "Quit"]


def start():
    cwd = tempfile.mkdtemp(prefix="brushlume-cwd-")
    shutil.copytree(ASSETS, cwd, dirs_exist_ok=True)
    return Brushlume(PROGRAM, cwd=cwd)


def is_button(pixel):
    """A button's face (plain or under the pointer) is blue; the panel's
    background is near black."""
    r, g, b = pixel
    return b > r + 40 and b > 90


def resize_and_settle(app, width, height):
    before = app.layout()["Quit"][0]
    app.resize(width, height)
    app.wait_for(lambda: app.geometry()[2:] == (width, height), "the window to take its new size")
    app.wait_for(lambda: app.layout()["Quit"][0] != before, "the panel to move")
    # Nothing but the resize happens from here on: no event that would make
    # the panel draw again.
    time.sleep(1.0)


class ResizeTest(unittest.TestCase):
    def check_panel_where_the_layout_says(self, app, name):
        shot = app.screenshot()
        if SHOTS:
            shot.save_png(os.path.join(SHOTS, f"resized-{name}.png"))
        layout = app.layout()
        seen = 0
        for label in BUTTONS:
            x, y, w, h = layout[label]
            if y < 3 or y + h > shot.height:
                continue  # scrolled out of the window
            seen += 1
            self.assertTrue(is_button(shot.pixel(x + w // 2, y + h // 2)), f"{label} drawn at its layout place")
            self.assertTrue(is_button(shot.pixel(x + 3, y + 2)), f"{label}'s upper left corner")
            self.assertFalse(is_button(shot.pixel(x + w // 2, y - 2)), f"nothing drawn just above {label}")
        self.assertGreaterEqual(seen, 4, "most buttons lie inside the window")
        return layout

    def test_larger_then_smaller_window_draws_the_panel_at_once_and_clicks_hit_what_is_drawn(self):
        with start() as app:
            resize_and_settle(app, 1200, 900)
            layout = self.check_panel_where_the_layout_says(app, "1200x900")
            self.assertGreaterEqual(layout["Quit"][0], 1200 - 300, "the panel is docked at the right")
            app.click("Load OBJ Model")
            app.wait_for_output("File length: ")
            self.assertEqual(app.stdout().count("Found faces: "), 1, "the first click loaded the model")

            resize_and_settle(app, 500, 400)
            self.check_panel_where_the_layout_says(app, "500x400")
            picture = (0, 0, 200, 400)
            app.click("Stop Rotating")
            stopped = app.still_picture(picture)
            time.sleep(0.5)
            self.assertEqual(stopped, app.screenshot().region(*picture), "the first click stopped the ball")
            app.click("Load OBJ Model")
            app.wait_for(lambda: app.stdout().count("Found faces: ") == 2, "the second load")


if __name__ == "__main__":
    unittest.main()

"""The panel's "Style" section in the real program: collapsed at start, a
named style chosen from its list, saved to a file and loaded back after
another style was chosen, a bad file refused; "Painter" choosing who paints
the picture.  (The pictures of the styles
are compared in process, tests/app/style_section_test.cpp, where the
generator's state can be set.)"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from model_test import replace_text, start  # noqa: E402
from painterly_test import load_ball_and_brush  # noqa: E402

SHOTS = os.environ.get("BRUSHLUME_SCREENSHOTS")


def choose(app, label, item):
    """Opens the choice `label` and clicks `item` in its list."""
    app.click(label)
    app.wait_for(lambda: f"{label}/{item}" in app.layout(), f"the item {item} of {label}")
    app.click(f"{label}/{item}")
    app.wait_for(lambda: f"{label}/{item}" not in app.layout(), f"the list of {label} to close")


def paint_with_the_section_open(app):
    """The ball painted with its brush, standing still, in a window with room
    for the whole "Style" section (960 rows, in the test display's 1024), the
    section open."""
    load_ball_and_brush(app)
    app.click("Stop Rotating")
    app.click("Render Painterly")
    app.resize(800, 960)
    app.wait_for(lambda: app.geometry()[3] == 960, "the taller window")
    app.click("Style")
    app.wait_for(lambda: "Save Style" in app.layout() and "Painter" in app.layout(), "the section's rows")


def save_style_as(app, name):
    """Saves the panel's style as `name` with "Save Style"; the file's text."""
    replace_text(app, "Style Filename: ", name)
    app.click("Save Style")
    app.wait_for_output(f"Style {name} saved.\n")
    with open(os.path.join(app.cwd, name)) as f:
        return f.read()


class StyleTest(unittest.TestCase):
    def test_choose_a_style_save_it_and_load_it_back(self):
        with start() as app:
            # Collapsed: only its header shows, below "Quit".
            layout = app.layout()
            self.assertIn("Style", layout)
            self.assertNotIn("Save Style", layout)
            self.assertGreater(layout["Style"][1], layout["Quit"][1])
            paint_with_the_section_open(app)
            choose(app, "Style", "Impressionist")
            if SHOTS:
                app.screenshot().save_png(os.path.join(SHOTS, "style-impressionist.png"))

            saved = save_style_as(app, "mine.toml")
            self.assertIn("\nstrokes = 2500\n", saved)
            self.assertIn("\nbrush = \"round-bristle\"\n", saved)
            self.assertIn("\nsteady = true\n", saved)

            choose(app, "Style", "Pointillist")
            app.click("Load Style")
            app.wait_for_output("Style mine.toml loaded.\n")
            # Saved again, the panel gives the same file: every value came back.
            self.assertEqual(save_style_as(app, "again.toml"), saved)

            # A bad file is one line in the status area, and changes nothing.
            with open(os.path.join(app.cwd, "bad.toml"), "w") as f:
                f.write("layers = 2\nlayer = 3\n")
            replace_text(app, "Style Filename: ", "bad.toml")
            app.click("Load Style")
            app.wait_for_output("Style file bad.toml, line 2: unknown key \"layer\"\n")
            self.assertEqual(save_style_as(app, "after.toml"), saved)

            # "Specification" puts back the panel's initial values.
            choose(app, "Style", "Specification")
            text = save_style_as(app, "specification.toml")
            for line in ("strokes = 1250", "stroke-size = 0.15", "orient = false", "brush = \"image\"",
                         "steady = false", "layers = 1", "background = \"#000000\""):
                self.assertIn(f"\n{line}\n", text)

    def test_the_painter_choice_paints_the_picture_by_the_cpu_painter_and_back(self):
        area = (0, 0, 500, 960)  # the drawing area of the taller window
        with start() as app:
            paint_with_the_section_open(app)
            choose(app, "Style", "Impressionist")
            by_gl = app.still_picture(area)
            choose(app, "Painter", "CPU")
            by_cpu = app.still_picture(area)
            if SHOTS:
                app.screenshot().save_png(os.path.join(SHOTS, "style-painter-cpu.png"))
            self.assertNotEqual(by_cpu, by_gl, "the picture is still GL's")
            far = sum(1 for a, b in zip(by_gl, by_cpu) for c in range(3) if abs(a[c] - b[c]) > 3)
            self.assertLess(far, 3 * len(by_gl) // 200, "more than a few levels from GL's picture")
            choose(app, "Painter", "GL")
            self.assertEqual(app.still_picture(area), by_gl, "GL's picture again")


if __name__ == "__main__":
    unittest.main()

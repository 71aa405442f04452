"""Painting the sample ball with strokes, and recording it, in the real program."""

import json
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Brushlume  # noqa: E402
from model_test import PICTURE, colourful, picture, start  # noqa: E402

SHOTS = os.environ.get("BRUSHLUME_SCREENSHOTS")


def type_value(app, label, text):
    """Opens a spinner for typing (double-click), replaces its value, enters it."""
    x, y, w, h = app.layout()[label]
    app.move_to(x + w // 2, y + h // 2)
    subprocess.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"], check=True)
    time.sleep(0.2)
    app.key("ctrl+a")
    app.type_text(text)
    app.key("Return")


def load_ball_and_brush(app):
    app.click("Load OBJ Model")
    app.wait_for_output("File length: ")
    app.click("Load Brush Image")
    app.wait_for_output("Image brush1.tga loaded.\n")


class PainterlyTest(unittest.TestCase):
    def test_render_painterly_paints_strokes_and_unticking_goes_back(self):
        with start() as app:
            load_ball_and_brush(app)
            app.click("Stop Rotating")
            plain = app.still_picture(PICTURE)
            app.click("Render Painterly")
            time.sleep(1.0)
            shot = app.screenshot()
            painted = picture(shot)
            if SHOTS:
                shot.save_png(os.path.join(SHOTS, "painterly.png"))
            self.assertNotEqual(painted, plain)
            lit = [p for p in painted if p != (0, 0, 0)]
            self.assertGreater(colourful(lit), len(lit) // 4, "strokes carry the texture's colours")
            # The strokes shimmer with their jitter even on a still ball.
            time.sleep(0.2)
            self.assertNotEqual(picture(app.screenshot()), painted)
            # Without jitter a still ball paints the same picture every
            # frame, so turning the strokes along the edges shows by itself.
            type_value(app, "XY Jitter", "0")
            unturned = app.still_picture(PICTURE)
            app.click("Orient Along Edges")
            turned = app.still_picture(PICTURE)
            self.assertNotEqual(turned, unturned, "the strokes turn along the edges")
            if SHOTS:
                app.screenshot().save_png(os.path.join(SHOTS, "painterly-oriented.png"))
            app.click("Orient Along Edges")
            app.click("Render Painterly")
            self.assertEqual(app.still_picture(PICTURE), plain, "the plain view comes back, lit and textured")

    def test_record_avi_records_the_painted_frames_and_stops_by_itself(self):
        with start() as app:
            load_ball_and_brush(app)
            app.click("Render Painterly")
            app.click("Record AVI")
            app.wait_for(lambda: "STOP Recording" in app.layout(), "the button to read STOP Recording", 10)
            app.wait_for(lambda: "Record AVI" in app.layout(), "the recording to stop by itself", 240)
            movie = os.path.join(app.cwd, "output.avi")
            probe = subprocess.run(
                ["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                 "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames", "-of", "json", movie],
                check=True, capture_output=True, text=True)
            stream = json.loads(probe.stdout)["streams"][0]
            self.assertEqual(stream["codec_name"], "rawvideo")
            self.assertEqual(stream["pix_fmt"], "bgr24")
            self.assertEqual((stream["width"], stream["height"]), (500, 600), "the drawing area's size")
            self.assertEqual(stream["r_frame_rate"], "15/1")
            self.assertEqual(int(stream["nb_read_frames"]), 75)
            # The last frame decodes to strokes in colour, upright like the window.
            raw = subprocess.run(["ffmpeg", "-v", "error", "-i", movie, "-vf", "select=eq(n\\,74)", "-frames:v",
                                  "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                                 check=True, capture_output=True).stdout
            self.assertEqual(len(raw), 500 * 600 * 3)
            pixels = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
            lit = [p for p in pixels if p != (0, 0, 0)]
            self.assertGreater(len(lit), 500 * 600 // 20)
            self.assertGreater(colourful(lit), len(lit) // 4)
            if SHOTS:
                subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", movie, "-vf", "select=eq(n\\,74)",
                                "-frames:v", "1", os.path.join(SHOTS, "movie-frame.png")], check=True)
            self.assertIsNone(app.proc.poll())


if __name__ == "__main__":
    unittest.main()

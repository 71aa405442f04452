"""A movie of a drawing area whose width is not a multiple of 4, in the real
program: every frame is the picture the window shows."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from model_test import start  # noqa: E402
from painterly_test import type_value  # noqa: E402

SHOTS = os.environ.get("BRUSHLUME_SCREENSHOTS")


class ShearedMovieTest(unittest.TestCase):
    def test_sheared_movie_at_width_not_multiple_of_4(self):
        """The image library's start-up left rows read back tightly packed
        where the movie pads them: sheared, greyish frames at 3 widths of 4."""
        with start() as app:
            app.resize(803, 601)  # a drawing area of 503 x 601
            app.wait_for(lambda: app.layout()["Load OBJ Model"][0] >= 503, "the panel docked at the new right edge")
            app.click("Load OBJ Model")
            app.wait_for_output("File length: ")
            app.click("Stop Rotating")
            area = (0, 0, 503, 601)
            shown = app.still_picture(area)
            type_value(app, "AVI Framerate: ", "2")
            type_value(app, "AVI Record Length (sec): ", "1")
            movie = os.path.join(app.cwd, "output.avi")
            app.click("Record AVI")  # two frames: over at once
            app.wait_for(lambda: os.path.exists(movie), "the movie", 20)
            app.wait_for(lambda: "Record AVI" in app.layout(), "the recording to stop by itself", 60)
            raw = subprocess.run(["ffmpeg", "-v", "error", "-i", movie, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                                 check=True, capture_output=True).stdout
            frame_bytes = 503 * 601 * 3
            self.assertEqual(len(raw), 2 * frame_bytes, "two frames of 503 x 601")
            if SHOTS:
                subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", movie, "-frames:v", "1",
                                os.path.join(SHOTS, "movie-503-wide.png")], check=True)
            for i in range(2):
                frame = raw[i * frame_bytes:(i + 1) * frame_bytes]
                pixels = [tuple(frame[j:j + 3]) for j in range(0, frame_bytes, 3)]
                self.assertTrue(pixels == shown, f"frame {i} is the picture shown, pixel for pixel")


if __name__ == "__main__":
    unittest.main()

"""Hostile files given to the real programs: a crafted brush of every image
format typed into the panel (the hostile image table,
tests/model/crafted_images.h, written by make_crafted_images), a brush of
16-bit samples named at start, and a model of 2 GiB that takes no room on
disk, under an address-space limit."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Brushlume  # noqa: E402
from model_test import PICTURE, colourful, picture, replace_text, start  # noqa: E402

PROGRAM = os.environ["BRUSHLUME_PROGRAM"]
RENDER = os.environ["BRUSHLUME_RENDER"]
MAKE_CRAFTED_IMAGES = os.environ["BRUSHLUME_MAKE_CRAFTED_IMAGES"]
SHOTS = os.environ.get("BRUSHLUME_SCREENSHOTS")

# One case of the table per format, the one probing found at fault where
# there is one; the last loads, and paints.
BRUSHES = [
    "tga_index_beyond_the_colour_map_read_past_it.tga",
    "png_alpha_for_more_colours_than_the_palette_read_past_it.png",
    "jpeg_huge.jpg",
    "dds_65536_square_in_200_bytes_aborted.dds",
    "sgi_65535_square_froze_for_72_seconds.sgi",
    "pnm_text_on_one_line_overflowed_the_heap.ppm",
    "pnm_16_bit_crashed_the_upload.ppm",
    "pcx_huge.pcx",
    "bmp_runs_ending_the_picture_early_left_it_unwritten.bmp",
    "bmp_v5_header_of_imagemagick_refused.bmp",
]

ADDRESS_SPACE_KB = 4000000  # `ulimit -v`, as the fault was found


def crafted_images(folder):
    """Writes the table into folder; file name -> True when it loads."""
    subprocess.run([MAKE_CRAFTED_IMAGES, folder], check=True)
    with open(os.path.join(folder, "cases.txt")) as f:
        return {name: outcome == "loads" for name, outcome in (line.split() for line in f)}


def limited(program, *args):
    """The command line of `program` under the address-space limit."""
    return ["/bin/sh", "-c", f'ulimit -v {ADDRESS_SPACE_KB} && exec "$0" "$@"', program, *args]


def quit_cleanly(test, app):
    """Quits with "q": the program ends with status 0."""
    app.alive()
    app.key("q")
    test.assertEqual(app.wait_exit(), 0, app.stderr())


def sparse_model(folder):
    """A 4-line OBJ extended to 2 GiB with a hole, as `truncate -s 2G` makes it."""
    path = os.path.join(folder, "big.obj")
    with open(path, "wb") as f:
        f.write(b"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")
        f.truncate(2 << 30)
    return path


class HostileFilesTest(unittest.TestCase):
    def test_a_crafted_brush_of_every_format_is_refused_or_loaded_and_quit_ends_cleanly(self):
        with start("beachball.obj") as app:
            loads = crafted_images(app.cwd)
            app.wait_for_output("File length: ")
            for name in BRUSHES:
                replace_text(app, "Brush Image Filename: ", name)
                app.click("Load Brush Image")
                line = f"Image {name} loaded.\n" if loads[name] else f"Could not load image {name}!\n"
                app.wait_for_output(line, timeout=10)
                app.alive()
            self.assertTrue(loads[BRUSHES[-1]])
            app.click("Stop Rotating")
            app.click("Render Painterly")
            time.sleep(1.0)
            shot = app.screenshot()
            if SHOTS:
                shot.save_png(os.path.join(SHOTS, "hostile-brushes-v5-bmp.png"))
            painted = [p for p in picture(shot) if p != (0, 0, 0)]
            self.assertGreater(len(painted), 1000, "strokes of the V5 BMP brush")
            self.assertGreater(colourful(painted), len(painted) // 4, "the strokes carry the texture's colours")
            # The image library's heap, overrun by a text PNM, aborted the
            # program when it quit.
            quit_cleanly(self, app)

    def test_a_brush_of_16_bit_samples_4096_square_crashed_the_program_at_start(self):
        cwd = tempfile.mkdtemp(prefix="brushlume-cwd-")
        side = 4096
        with open(os.path.join(cwd, "deep.ppm"), "wb") as f:
            f.write(f"P6\n{side} {side}\n65535\n".encode())
            row = bytes(range(256)) * (side * 6 // 256)
            for _ in range(side):
                f.write(row)
        with Brushlume(PROGRAM, cwd=cwd, args=["--brush", "deep.ppm"]) as app:
            app.wait_for_output("Image deep.ppm loaded.\n")
            time.sleep(1.0)
            quit_cleanly(self, app)

    def test_a_model_of_2_gib_is_too_large_to_load_in_the_window_and_it_goes_on(self):
        cwd = tempfile.mkdtemp(prefix="brushlume-cwd-")
        sparse_model(cwd)
        with Brushlume("/bin/sh", cwd=cwd, args=limited(PROGRAM, "big.obj")[1:]) as app:
            app.wait_for_output("Model ./big.obj is too large to load.\n")
            self.assertNotIn("Found vertices", app.stdout(), "nothing of the file is read")
            quit_cleanly(self, app)

    def test_a_model_of_2_gib_ended_brushlume_render_with_bad_alloc(self):
        cwd = tempfile.mkdtemp(prefix="brushlume-cwd-")
        sparse_model(cwd)
        done = subprocess.run(limited(RENDER, "big.obj", "--frames", "1", "-o", "frame%d.png"), cwd=cwd,
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 10, done.stderr)
        self.assertEqual(done.stderr, "brushlume-render: the model big.obj is too large to load\n")
        self.assertEqual(sorted(os.listdir(cwd)), ["big.obj"])


if __name__ == "__main__":
    unittest.main()

"""Recordings that meet a fault in the real program: the movie's folder
deleted while it is recorded, a program started under nohup, a folder that
takes no new file holding a movie that may be written.  What the console and
the status area say, and what is on disk."""

import os
import shutil
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Brushlume  # noqa: E402
from model_test import PROGRAM, assets_copy, start  # noqa: E402
from movie_test import start_recording  # noqa: E402
from movie_readers import ffprobe_stream, frames_shown  # noqa: E402
from painterly_test import type_value  # noqa: E402
from ux_test import FAILURE, SHOTS, near, status_area  # noqa: E402


def record_one_second(app, name="output.avi"):
    """Records a movie of one second (15 frames) and waits for its end."""
    type_value(app, "AVI Record Length (sec): ", "1")
    if name != "output.avi":
        app.click("AVI Filename: ")
        app.key("ctrl+a", "BackSpace")
        app.type_text(name)
        app.click_at(10, 10)
    app.click("Record AVI")
    return app.wait_for_status_line(f"Saved {name}: ", 60)


class DeletedFolderTest(unittest.TestCase):
    def test_a_movie_whose_folder_is_deleted_while_recording_is_not_said_saved(self):
        """MP4 showed no error and "Saved gone/m.mp4: 75 frames, 316.7 kB"
        with nothing on disk; AVI showed the error and then "Saved"."""
        for name in ["gone/m.avi", "gone/m.mp4"]:
            with self.subTest(movie=name), start() as app:
                folder = os.path.join(app.cwd, "gone")
                os.mkdir(folder)
                movie = start_recording(app, name=name)
                app.wait_for(lambda: frames_shown(movie) >= 2, "two frames in the movie", 60)
                time.sleep(2)
                shutil.rmtree(folder)
                app.wait_for_output("Appending frame failed!\n", 30)
                app.click("STOP Recording")
                line = app.wait_for_status_line("Could not save ")
                self.assertEqual(line, f"Could not save {name}: the file was removed before the movie was finished")
                time.sleep(1.5)
                shot = app.screenshot()
                if SHOTS:
                    shot.save_png(os.path.join(SHOTS, f"deleted-folder-{name[-3:]}.png"))
                self.assertGreater(near(status_area(app, shot), FAILURE), 50, "told in the warning colour")
                own = ("Found ", "File length: ", "Image ", "Appending frame failed!")
                self.assertEqual([line for line in app.stdout().splitlines() if not line.startswith(own)], [],
                                 "the console keeps its own lines, and no Saved line")
                self.assertFalse(os.path.exists(folder), "nothing made anew")


class NohupTest(unittest.TestCase):
    def test_a_program_under_nohup_survives_sighup_after_a_recording(self):
        """The handlers set for a recording were put back to SIG_DFL: the
        first SIGHUP after it ended the program."""
        cwd = assets_copy()
        with Brushlume("nohup", cwd=cwd, args=[PROGRAM, "beachball.obj", "--brush", "brush1.tga"]) as app:
            app.wait_for_output("File length: ")
            record_one_second(app)
            app.proc.send_signal(signal.SIGHUP)
            time.sleep(1)
            app.alive()
            # During a recording too: the hangup stays ignored, the movie goes on.
            type_value(app, "AVI Record Length (sec): ", "30")
            app.click("Record AVI")
            movie = os.path.join(cwd, "output.avi")
            app.wait_for(lambda: frames_shown(movie) >= 2, "frames in the movie", 60)
            app.proc.send_signal(signal.SIGHUP)
            time.sleep(1)
            app.alive()
            app.click("STOP Recording")
            app.wait_for_status_line("Saved output.avi: ")
            app.click_at(200, 300)
            app.key("q")
            self.assertEqual(app.wait_exit(), 0)


class ReadOnlyFolderTest(unittest.TestCase):
    def test_a_movie_in_a_folder_that_takes_no_new_file_is_recorded_in_place(self):
        """The temporary could not be made beside the movie, so the movie
        could not be recorded although the file itself was writable."""
        cwd = assets_copy()
        folder = os.path.join(cwd, "ro")
        os.mkdir(folder)
        movie = os.path.join(folder, "movie.avi")
        with open(movie, "wb") as f:
            f.write(b"an older movie")
        os.chmod(movie, 0o644)
        os.chmod(folder, 0o555)
        self.addCleanup(os.chmod, folder, 0o755)
        command = [PROGRAM]
        if os.geteuid() == 0:
            # Permission bits bind root only without the capabilities that
            # pass over them.
            if shutil.which("setpriv") is None:
                self.skipTest("running as root without setpriv: no folder can be made unwritable here")
            command = ["setpriv", "--bounding-set=-dac_override,-dac_read_search", PROGRAM]
        probe = subprocess.run([*command[:-1], "touch", os.path.join(folder, "probe")], capture_output=True)
        if probe.returncode == 0:
            os.unlink(os.path.join(folder, "probe"))
            self.skipTest("this file system lets the test write into a read-only folder")
        with Brushlume(command[0], cwd=cwd, args=[*command[1:], "beachball.obj"]) as app:
            app.wait_for_output("File length: ")
            line = record_one_second(app, "ro/movie.avi")
            self.assertNotIn("failed", app.stdout())
        self.assertRegex(line, r"^Saved ro/movie\.avi: 15 frames, ")
        self.assertEqual(ffprobe_stream(movie)[1:3] + ffprobe_stream(movie)[5:], (500, 600, 15))
        self.assertEqual(os.listdir(folder), ["movie.avi"], "written in place: nothing beside it")


if __name__ == "__main__":
    unittest.main()

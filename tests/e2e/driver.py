"""Drives the real brushlume program in a real window: starts it, clicks and
types with xdotool, reads the panel layout it publishes and takes
screenshots with ImageMagick.  Needs DISPLAY (the test command starts Xvfb)."""

import os
import shutil
import subprocess
import tempfile
import time


class Screenshot:
    """An RGB picture, rows from the top."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def region(self, x0, y0, x1, y1):
        return [self.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]

    def save_png(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8", "rgb:-", path],
                       input=self.data, check=True)


def run(*args, check=True):
    return subprocess.run(list(args), check=check, capture_output=True, text=True).stdout.strip()


class Brushlume:
    """One running program, given `args` on its command line.  Use as a
    context manager; it is killed on exit."""

    def __init__(self, program, cwd, env=None, args=()):
        self.program = program
        self.args = list(args)
        self.cwd = cwd
        self.workdir = tempfile.mkdtemp(prefix="brushlume-e2e-")
        self.layout_path = os.path.join(self.workdir, "layout.txt")
        self.env = dict(os.environ, BRUSHLUME_PANEL_LAYOUT=self.layout_path)
        if env:
            self.env.update(env)
        self.proc = None
        self.window = None

    def __enter__(self):
        self.stdout_path = os.path.join(self.workdir, "stdout.txt")
        self.stderr_path = os.path.join(self.workdir, "stderr.txt")
        # freeglut does not publish the window's process id, so our window is
        # the one named Brushlume that was not there before.
        self._windows_before = set(self._brushlume_windows())
        for attempt in range(3):
            self._out = open(self.stdout_path, "w")
            self._err = open(self.stderr_path, "w")
            self.proc = subprocess.Popen([self.program, *self.args], cwd=self.cwd, env=self.env,
                                         stdout=self._out, stderr=self._err, stdin=subprocess.DEVNULL)
            # An X server started without -noreset refuses connections while
            # it resets after its last client left; that is the test
            # machine, not the program, so the start is tried again.
            try:
                self.proc.wait(timeout=0.5)
            except subprocess.TimeoutExpired:
                break
            if "failed to open display" not in self.stderr() or attempt == 2:
                break
            self._out.close()
            self._err.close()
            time.sleep(0.5)
        try:
            self.window = self._wait_for_window()
            self.wait_for(lambda: os.path.exists(self.layout_path), "the panel layout file")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self._out.close()
        self._err.close()
        shutil.rmtree(self.workdir, ignore_errors=True)

    @staticmethod
    def _brushlume_windows():
        return run("xdotool", "search", "--onlyvisible", "--name", "^Brushlume$", check=False).split()

    def _wait_for_window(self):
        deadline = time.time() + 20
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise AssertionError(f"program ended with {self.proc.returncode} before its window appeared; "
                                     f"stderr: {self.stderr()[-2000:]!r}")
            new = [w for w in self._brushlume_windows() if w not in self._windows_before]
            if new:
                return new[0]
            time.sleep(0.1)
        raise AssertionError("no window named Brushlume appeared")

    def wait_for(self, predicate, what, timeout=20.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if predicate():
                return
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}")

    # Geometry and input -------------------------------------------------

    def alive(self):
        """Raises, with what the program said, when it has ended."""
        if self.proc.poll() is not None:
            raise AssertionError(f"the program ended with status {self.proc.returncode}; "
                                 f"stdout: {self.stdout()[-2000:]!r} stderr: {self.stderr()[-2000:]!r}")

    def geometry(self):
        """(x, y, width, height) of the main window on the screen."""
        self.alive()
        out = run("xdotool", "getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in out.splitlines())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def layout(self):
        """label -> (x, y, w, h) in main-window pixels from the top left."""
        areas = {}
        with open(self.layout_path) as f:
            for line in f:
                label, rest = line.rsplit('"', 1)
                areas[label[1:]] = tuple(int(v) for v in rest.split())
        return areas

    def status_line(self):
        """The status area's last line as the program last drew it, or ""
        (it is in the layout file, since the console may not print it)."""
        for label in self.layout():
            if label.startswith("status line: "):
                return label[len("status line: "):]
        return ""

    def wait_for_status_line(self, prefix, timeout=30.0):
        """The status area's last line once it starts with `prefix`."""
        self.wait_for(lambda: self.status_line().startswith(prefix), f"the status line {prefix!r}", timeout)
        return self.status_line()

    def move_to(self, x, y):
        wx, wy, _, _ = self.geometry()
        run("xdotool", "mousemove", str(wx + x), str(wy + y))

    def click_at(self, x, y):
        self.move_to(x, y)
        time.sleep(0.05)
        run("xdotool", "click", "1")
        time.sleep(0.15)

    def click(self, label, right_end=False):
        x, y, w, h = self.layout()[label]
        self.click_at(x + (w - 4 if right_end else w // 2), y + h // 2)

    def drag(self, x0, y0, x1, y1, steps=10):
        """Presses the left button at (x0, y0), moves to (x1, y1) in steps, releases."""
        self.move_to(x0, y0)
        time.sleep(0.05)
        run("xdotool", "mousedown", "1")
        for i in range(1, steps + 1):
            self.move_to(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(0.03)
        run("xdotool", "mouseup", "1")
        time.sleep(0.15)

    def wheel(self, x, y, notches):
        """Turns the wheel over (x, y): notches > 0 away from the user (button 4)."""
        self.move_to(x, y)
        time.sleep(0.05)
        button = "4" if notches > 0 else "5"
        for _ in range(abs(notches)):
            run("xdotool", "click", button)
            time.sleep(0.03)

    def key(self, *keys):
        self.alive()
        for k in keys:
            run("xdotool", "key", k)
            time.sleep(0.05)

    def type_text(self, text):
        self.alive()
        run("xdotool", "type", "--delay", "40", text)
        time.sleep(0.1)

    def resize(self, width, height):
        run("xdotool", "windowsize", self.window, str(width), str(height))

    def screenshot(self):
        raw = subprocess.run(["import", "-silent", "-window", self.window, "-depth", "8", "rgb:-"],
                             check=True, capture_output=True).stdout
        _, _, w, h = self.geometry()
        if len(raw) != 3 * w * h:
            raise AssertionError(f"screenshot has {len(raw)} bytes for {w}x{h}")
        return Screenshot(w, h, raw)

    def still_picture(self, area, timeout=20.0):
        """The picture (pixels of `area` = (x0, y0, x1, y1)) once two screenshots
        in a row agree: frames come slower on a busy machine, so a change of a
        control shows after an unknown number of frames."""
        last = None
        deadline = time.time() + timeout
        while time.time() < deadline:
            current = self.screenshot().region(*area)
            if current == last:
                return current
            last = current
            time.sleep(0.2)
        raise AssertionError("the picture never stood still")

    # Process ------------------------------------------------------------

    def wait_exit(self, timeout=10.0):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stdout(self):
        self._out.flush()
        with open(self.stdout_path) as f:
            return f.read()

    def stderr(self):
        self._err.flush()
        with open(self.stderr_path) as f:
            return f.read()

    def wait_for_output(self, text, timeout=20.0):
        self.wait_for(lambda: text in self.stdout(), f"{text!r} on standard output", timeout)

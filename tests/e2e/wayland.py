"""A private Wayland desktop for end-to-end tests: weston instead of Xvfb.

weston runs as root with its headless backend and the pixman renderer (no GPU,
no seat); with --debug, weston-screenshooter takes pictures of its output.
Levora runs there as a native Wayland client through Qt's Wayland plugin. Qt
draws the window's title bar itself there, as weston leaves decorations to
its clients. weston offers no way to press keys or buttons from outside (its
test plugin is not shipped), so these tests look and listen but do not click.
"""
import glob
import os
import subprocess
import tempfile

from harness import PrivateDesktop, read_ppm, wait_for

# The panel's backdrop: blue blended over black. It starts one row below the
# top of the client area and spans its width.
BACKDROP = (0, 0, 30)
CLIENT_SIZE = (178, 142)


class WaylandDesktop(PrivateDesktop):
    def start_display(self):
        socket = "wayland-levora"
        log = open(os.path.join(self.dir, "weston.log"), "w")
        self.logs.append(log)
        self.spawn(["weston", "--backend=headless-backend.so", "--use-pixman", "--width=640", "--height=480",
                    "--socket=" + socket, "--idle-time=0", "--debug"], stdout=log, stderr=subprocess.STDOUT)
        if not wait_for(lambda: os.path.exists(os.path.join(self.runtime, socket)), 10):
            raise RuntimeError("weston did not start")
        self.env.update({"WAYLAND_DISPLAY": socket, "QT_QPA_PLATFORM": "wayland"})

    def screenshot(self):
        """(width, height, rows of (r, g, b)) of the whole output, and the PNG's path."""
        folder = tempfile.mkdtemp(dir=self.dir)
        subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env, check=True, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        png = glob.glob(os.path.join(folder, "*.png"))[0]
        ppm = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], capture_output=True, check=True,
                             timeout=20).stdout
        return read_ppm(ppm) + (png,)

    def levora_client_area(self):
        """Rows of Levora's client area as the compositor shows it, or None while it is not there."""
        width, height, rows, _ = self.screenshot()
        backdrop = [(x, y) for y in range(height) for x in range(width) if rows[y][x] == BACKDROP]
        if not backdrop:
            return None
        left = min(x for x, _ in backdrop)
        top = min(y for _, y in backdrop) - 1
        right = max(x for x, _ in backdrop) + 1
        if right - left != CLIENT_SIZE[0] or top + CLIENT_SIZE[1] > height:
            return None
        return [row[left:right] for row in rows[top:top + CLIENT_SIZE[1]]]

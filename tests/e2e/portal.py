"""The global shortcuts portal stand-in (tests/support/portal_standin.py) on a
private desktop's own session bus, driven and heard from a test."""
import json
import os
import queue
import subprocess
import threading

from harness import DEBIAN_PYTHON

STAND_IN = os.path.join(os.path.dirname(__file__), "..", "support", "portal_standin.py")


class PortalStandIn:
    def __init__(self, desk, *options):
        desk.start_session_bus()
        self.proc = desk.spawn([DEBIAN_PYTHON, STAND_IN, *options], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, text=True)
        desk.logs += [self.proc.stdin, self.proc.stdout]  # closed with the desktop
        self.reports = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        if self.next("ready") is None:
            raise RuntimeError("the portal stand-in did not start")

    def _read(self):
        try:
            for line in self.proc.stdout:
                self.reports.put(json.loads(line))
        except (OSError, ValueError):
            pass  # the desktop closed the pipe as it ended



    def next(self, key, timeout=10):
        """The next report that holds key, or None."""
        try:
            while True:
                report = self.reports.get(timeout=timeout)
                if key in report:
                    return report
        except queue.Empty:
            return None

    def send(self, command):
        """Runs a command ("press mute") and waits until it is carried out."""
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        self.next("done")

"""The log a bug report needs: quiet unless asked for, and when asked for it
says why the sound server went away and why connecting again failed."""
import os
import time
import unittest

from harness import PrivateDesktop, wait_for


class Log(unittest.TestCase):
    def levora_log(self, desk, proc):
        with open(os.path.join(desk.dir, "levora-%d.log" % desk.procs.index(proc))) as f:
            return f.read()

    def test_nothing_is_printed_unless_asked_for(self):
        with PrivateDesktop() as desk:
            proc = desk.start_levora()
            self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15))
            time.sleep(1)
            self.assertEqual(desk.stop(proc), 0)
            self.assertNotIn("levora.", self.levora_log(desk, proc))

    def test_a_server_restart_is_logged_with_its_causes(self):
        with PrivateDesktop() as desk:
            desk.env["QT_LOGGING_RULES"] = "levora.*=true"
            proc = desk.start_levora()
            log = lambda: self.levora_log(desk, proc)
            self.assertTrue(wait_for(lambda: "levora.audio: stereo mixer capture started" in log(), 15), log())

            desk.kill_pulse()
            # The capture watch tries again while the server is away: each try says why it fails.
            lost = "levora.server: connection to the sound server lost: Connection terminated"
            refused = "PulseAudio: cannot connect to the sound server: Connection refused"
            self.assertTrue(wait_for(lambda: lost in log() and refused in log(), 10), log())

            desk.start_pulse()
            connected = "levora.server: connected to the sound server"
            self.assertTrue(wait_for(lambda: log().count(connected) >= 2, 10), log())
            self.assertTrue(wait_for(lambda: log().count("stereo mixer capture started") >= 2, 10), log())
            self.assertEqual(desk.stop(proc), 0)


if __name__ == "__main__":
    unittest.main()

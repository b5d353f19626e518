"""Loopback capture keeps levelling when the default sink changes or the sound
server restarts: the real levora binary on a private PulseAudio server."""
import os
import signal
import subprocess
import time
import unittest

from harness import PrivateDesktop, wait_for, write_reg

# Loopback capture; a full-scale tone is far over the force threshold.
SETTINGS = """Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]
"SOUNDSOURCETYPE"=dword:00000001
"FORCEVOLCTRLDIFF"=dword:00000014
"""


class Recovery(unittest.TestCase):
    def start(self, desk):
        os.makedirs(os.path.dirname(desk.settings_file()), mode=0o700)
        write_reg(desk.settings_file(), SETTINGS)
        self.tone = os.path.join(desk.dir, "tone.wav")
        subprocess.run(["sox", "-n", "-r", "48000", "-c", "2", "-b", "16", self.tone, "synth", "3", "sine", "1000",
                        "gain", "-0.1"], check=True)
        proc = desk.start_levora()
        self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15))
        return proc

    def assert_tone_is_cut(self, desk, sink):
        desk.pactl("set-sink-volume", sink, "65536")
        player = desk.spawn(["paplay", "-d", sink, self.tone])
        self.assertTrue(wait_for(lambda: desk.sink_volume(sink) < 40000, 2.5),
                        "Levora did not act on %s" % sink)
        player.wait(10)

    def test_a_new_default_sink_is_followed(self):
        with PrivateDesktop() as desk:
            proc = self.start(desk)
            time.sleep(1)
            self.assert_tone_is_cut(desk, "levora_test")
            desk.pactl("load-module", "module-null-sink", "sink_name=levora_other")
            desk.pactl("set-default-sink", "levora_other")
            time.sleep(4.5)  # noticed, then restarted by the capture watch
            self.assert_tone_is_cut(desk, "levora_other")
            self.assertEqual(desk.stop(proc), 0)

    def test_capture_and_volume_work_again_after_the_server_restarts(self):
        with PrivateDesktop() as desk:
            proc = self.start(desk)
            time.sleep(1)
            desk.restart_pulse()
            time.sleep(5)
            self.assertIsNone(proc.poll())
            self.assert_tone_is_cut(desk, "levora_test")
            self.assertEqual(desk.stop(proc), 0)

    def test_a_frozen_server_hangs_nothing_and_levelling_resumes_after_it(self):
        with PrivateDesktop() as desk:
            proc = self.start(desk)
            time.sleep(1)
            os.kill(desk.pulse.pid, signal.SIGSTOP)
            try:
                time.sleep(4)
                self.assertIsNone(proc.poll())
            finally:
                os.kill(desk.pulse.pid, signal.SIGCONT)
            time.sleep(4)  # the capture watch restarts capture
            self.assert_tone_is_cut(desk, "levora_test")

            # Frozen again: the event loop still serves an end request at once.
            os.kill(desk.pulse.pid, signal.SIGSTOP)
            try:
                time.sleep(2)
                self.assertEqual(desk.stop(proc, timeout=5), 0)
            finally:
                os.kill(desk.pulse.pid, signal.SIGCONT)


if __name__ == "__main__":
    unittest.main()

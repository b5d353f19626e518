"""Recording with the real levora binary: REC, the save dialog, the WAV file."""
import array
import math
import os
import subprocess
import time
import unittest
import wave

from harness import PrivateDesktop, wait_for

# The REC circle's centre in the window's client area.
REC_X, REC_Y = 120, 28


def resident_kib(pid):
    with open("/proc/%d/statm" % pid) as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") // 1024


class Recording(unittest.TestCase):
    def start(self, desk):
        desk.spawn(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        proc = desk.start_levora()
        self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15), "Levora's window did not appear")
        self.window = desk.windows("Levora")[0]
        time.sleep(0.5)  # laid out 100 ms after the first show
        return proc

    def click_rec(self, desk):
        desk.run(["xdotool", "mousemove", "--window", self.window, str(REC_X), str(REC_Y), "click", "1"])

    def save_dialog(self, desk):
        """The save dialog's window id, once it is up."""
        found = wait_for(lambda: [w for w in desk.windows(".*") if w != self.window and desk.transient_for(w)], 10)
        self.assertTrue(found, "no save dialog")
        return found[0]

    def answer_dialog(self, desk, dialog, text):
        desk.run(["xdotool", "windowactivate", "--sync", dialog], check=False)
        desk.run(["xdotool", "key", "--window", dialog, "ctrl+a"])
        desk.run(["xdotool", "type", "--window", dialog, "--delay", "5", text])
        desk.run(["xdotool", "key", "--window", dialog, "Return"])

    def test_a_tone_recorded_between_two_clicks_is_saved_whole(self):
        with PrivateDesktop() as desk:
            tone = os.path.join(desk.dir, "tone.wav")
            desk.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", tone, "synth", "2.5", "sine", "1000",
                      "vol", "0.5"])
            target = os.path.join(desk.dir, "take.wav")
            proc = self.start(desk)
            self.click_rec(desk)
            time.sleep(0.3)
            desk.play(tone).wait(10)
            time.sleep(0.3)
            self.click_rec(desk)
            self.answer_dialog(desk, self.save_dialog(desk), target)
            self.assertTrue(wait_for(lambda: os.path.exists(target), 10), "nothing saved")

            with open(target, "rb") as f:
                header = f.read(46)
            self.assertEqual(header[:4], b"RIFF")
            self.assertEqual(int.from_bytes(header[16:20], "little"), 18)
            self.assertEqual(int.from_bytes(header[36:38], "little"), 18)
            with wave.open(target) as w:
                self.assertEqual((w.getnchannels(), w.getframerate(), w.getsampwidth()), (2, 44100, 2))
                seconds = w.getnframes() / 44100
                samples = array.array("h", w.readframes(w.getnframes()))
            self.assertGreater(seconds, 2.5)
            self.assertLess(seconds, 5.0)
            loudest = max(math.sqrt(sum(s * s for s in samples[i:i + 8820]) / 8820)
                          for i in range(0, len(samples) - 8820, 8820))
            self.assertGreater(loudest, 500, "the tone is not in the recording")
            self.assertEqual(os.path.getsize(target), 46 + len(samples) * 2 + (len(samples) * 2) % 2)
            self.assertEqual(desk.stop(proc), 0)

    def test_a_long_recording_barely_grows_the_process(self):
        with PrivateDesktop() as desk:
            tone = os.path.join(desk.dir, "long.wav")
            desk.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", tone, "synth", "24", "sine", "440",
                      "vol", "0.3"])
            proc = self.start(desk)
            player = desk.play(tone)
            self.click_rec(desk)
            time.sleep(4)
            before = resident_kib(proc.pid)
            time.sleep(20)  # 3.5 MB of sound: kept in memory it would show
            after = resident_kib(proc.pid)
            self.click_rec(desk)
            desk.run(["xdotool", "key", "--window", self.save_dialog(desk), "Escape"])
            player.wait(30)
            self.assertLess(after - before, 1024, "grew %d KiB in 20 s of recording" % (after - before))
            self.assertEqual(desk.stop(proc), 0)

    def test_saving_where_nothing_can_be_written_says_so(self):
        with PrivateDesktop() as desk:
            proc = self.start(desk)
            self.click_rec(desk)
            time.sleep(1)
            self.click_rec(desk)
            self.answer_dialog(desk, self.save_dialog(desk), "/proc/levora-take.wav")
            boxes = lambda: [w for w in desk.windows("Levora") if desk.transient_for(w)]
            self.assertTrue(wait_for(boxes, 10), "no failure box titled Levora")
            desk.run(["xdotool", "key", "--window", boxes()[0], "Return"])
            # The recording is still there: the save dialog comes again, and Escape discards it.
            desk.run(["xdotool", "key", "--window", self.save_dialog(desk), "Escape"])
            time.sleep(0.5)
            self.assertIsNone(proc.poll())
            self.assertEqual(desk.stop(proc), 0)


if __name__ == "__main__":
    unittest.main()

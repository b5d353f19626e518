"""Recording with the real levora binary: REC, the save dialog, the WAV file."""
import array
import math
import os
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
        proc = desk.start_levora()
        self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15), "Levora's window did not appear")
        self.window = desk.windows("Levora")[0]
        time.sleep(0.5)  # laid out 100 ms after the first show
        return proc

    def click_rec(self, desk):
        desk.click(self.window, REC_X, REC_Y)

    def save_dialog(self, desk):
        """Waits for the save dialog to be up and to have the keyboard."""
        dialog = wait_for(lambda: desk.windows("Save As"), 10)
        self.assertTrue(dialog, "no save dialog")
        active = lambda: desk.run(["xdotool", "getactivewindow"], check=False).stdout.strip()
        self.assertTrue(wait_for(lambda: active() in dialog, 5), "the save dialog has no focus")

    def key(self, desk, *keys):
        desk.run(["xdotool", "key", "--delay", "20", *keys])

    def answer_dialog(self, desk, text):
        self.save_dialog(desk)
        self.key(desk, "alt+n", "ctrl+a")  # the "File name" field
        desk.run(["xdotool", "type", "--delay", "5", text])
        self.key(desk, "Return")

    def test_a_tone_recorded_between_two_clicks_is_saved_whole(self):
        with PrivateDesktop() as desk:
            tone = os.path.join(desk.dir, "tone.wav")
            desk.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", tone, "synth", "2.5", "sine", "1000",
                      "vol", "0.5"])
            # A folder of its own: the dialog's completion must not offer another file.
            os.mkdir(os.path.join(desk.dir, "saved"))
            target = os.path.join(desk.dir, "saved", "take.wav")
            proc = self.start(desk)
            self.click_rec(desk)
            time.sleep(0.3)
            desk.play(tone).wait(10)
            time.sleep(0.3)
            self.click_rec(desk)
            self.answer_dialog(desk, target)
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
            # What the stereo mixer delivered between the clicks: the 2.5 s tone
            # and a little silence.
            self.assertGreater(seconds, 2.5)
            self.assertLess(seconds, 5.0)
            # The loudest tenth of a second of the left channel holds the 1 kHz tone.
            left = samples[0::2]
            windows = [left[i:i + 4410] for i in range(0, len(left) - 4410, 4410)]
            loudest = max(windows, key=lambda w: sum(s * s for s in w))
            rms = math.sqrt(sum(s * s for s in loudest) / len(loudest))
            crossings = sum(1 for a, b in zip(loudest, loudest[1:]) if (a < 0) != (b < 0))
            self.assertGreater(rms, 100, "the tone is not in the recording")
            self.assertAlmostEqual(crossings, 200, delta=10)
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
            self.save_dialog(desk)
            self.key(desk, "Escape")
            player.wait(30)
            self.assertLess(after - before, 1024, "grew %d KiB in 20 s of recording" % (after - before))
            self.assertEqual(desk.stop(proc), 0)

    def test_saving_where_nothing_can_be_written_says_so(self):
        with PrivateDesktop() as desk:
            proc = self.start(desk)
            self.click_rec(desk)
            time.sleep(1)
            self.click_rec(desk)
            # Not even root may create a file there (the listing of /proc would
            # keep the dialog busy while the name is typed).
            self.answer_dialog(desk, "/sys/levora-take.wav")
            boxes = lambda: [w for w in desk.windows("Levora") if desk.transient_for(w)]
            self.assertTrue(wait_for(boxes, 10), "no failure box titled Levora")
            self.key(desk, "Return")
            # The recording is still there: the save dialog comes again, and Escape discards it.
            self.save_dialog(desk)
            self.key(desk, "Escape")
            time.sleep(0.5)
            self.assertIsNone(proc.poll())
            self.assertEqual(desk.stop(proc), 0)

    def test_ending_while_recording_keeps_it_and_the_next_start_says_where(self):
        with PrivateDesktop() as desk:
            proc = self.start(desk)
            self.click_rec(desk)
            time.sleep(1.5)
            self.assertEqual(desk.stop(proc), 0)
            folder = os.path.join(desk.dir, ".cache", "levora", "recordings")
            kept = [f for f in os.listdir(folder) if f.startswith("unsaved-")]
            self.assertEqual(len(kept), 1, os.listdir(folder))
            # Nothing plays, so the sink's monitor sends little; the file is whole all the same.
            with wave.open(os.path.join(folder, kept[0])) as w:
                self.assertGreater(w.getnframes(), 0)
                self.assertEqual(os.path.getsize(os.path.join(folder, kept[0])), 46 + w.getnframes() * 4)
            self.assertEqual(oct(os.stat(folder).st_mode & 0o777), "0o700")

            proc = desk.start_levora()
            boxes = lambda: [w for w in desk.windows("Levora") if desk.transient_for(w)]
            self.assertTrue(wait_for(boxes, 15), "the next start does not say where the recording is")
            self.assertTrue(wait_for(lambda: any(f.startswith("recording-") for f in os.listdir(folder)), 5))
            self.assertEqual(desk.stop(proc), 0)


if __name__ == "__main__":
    unittest.main()

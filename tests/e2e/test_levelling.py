"""Levelling end to end: the real levora binary with loopback capture levels a
programme played into a private PulseAudio server, as a user would hear it."""
import os
import re
import statistics
import subprocess
import threading
import time
import unittest

from harness import PrivateDesktop, wait_for, write_reg

SETTINGS = """Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]
"SOUNDSOURCETYPE"=dword:00000001
"FORCEVOLCTRLDIFF"=dword:00000014
"""

# (name, seconds, sox effects after a synth): a quiet warbling tone, a passage
# 30 dB louder, the quiet one again, then a sudden full-scale tone.
PROGRAMME = [
    ("quiet", 8, ["sine", "440", "tremolo", "3", "40", "gain", "-45"]),
    ("loud", 8, ["sine", "440", "tremolo", "3", "40", "gain", "-15"]),
    ("quiet2", 8, ["sine", "440", "tremolo", "3", "40", "gain", "-45"]),
    ("tone", 2, ["sine", "1000", "gain", "-0.1"]),
]


def short_term_loudness(wav):
    """Short-term loudness (LUFS) every 100 ms, from ffmpeg's EBU R128 meter."""
    out = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", wav, "-af", "ebur128", "-f", "null", "-"],
                         capture_output=True, text=True, check=True).stderr
    return [float(s) for s in re.findall(r"\bS:\s*(-?[\d.]+)", out)]


def spread(values):
    """The 10th to 90th percentile range of short-term loudness over the sound (not the silence)."""
    sound = sorted(v for v in values if v > -70)
    return sound[int(0.9 * (len(sound) - 1))] - sound[int(0.1 * (len(sound) - 1))]


class Levelling(unittest.TestCase):
    def make_programme(self, folder):
        parts = []
        for name, seconds, synth in PROGRAMME:
            path = os.path.join(folder, name + ".wav")
            subprocess.run(["sox", "-n", "-r", "48000", "-c", "2", "-b", "16", path, "synth", str(seconds), *synth],
                           check=True)
            parts.append((name, path))
        return parts

    def play(self, desk, parts, on_part=lambda name: None):
        for name, path in parts:
            on_part(name)
            player = desk.play(path)
            player.wait(60)

    def record(self, desk, path):
        return desk.spawn(["parec", "-d", "levora_test.monitor", "--file-format=wav", "--rate=48000",
                           "--channels=2", "--format=s16le", path])

    def test_loud_and_quiet_passages_end_up_closer_and_a_tone_is_cut_at_once(self):
        with PrivateDesktop() as desk:
            parts = self.make_programme(desk.dir)

            # Without Levora: what the monitor carries at a fixed volume.
            plain = os.path.join(desk.dir, "plain.wav")
            recorder = self.record(desk, plain)
            self.play(desk, parts[:3])
            recorder.terminate()
            recorder.wait()

            os.makedirs(os.path.dirname(desk.settings_file()), mode=0o700)
            write_reg(desk.settings_file(), SETTINGS)
            desk.pactl("set-sink-volume", "levora_test", "65536")
            levora = desk.start_levora()
            self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15))
            time.sleep(1)

            trace, current = [], {"part": "start"}
            stop = threading.Event()

            def sample():
                while not stop.is_set():
                    trace.append((time.monotonic(), current["part"], desk.sink_volume()))
                    time.sleep(0.05)

            sampler = threading.Thread(target=sample)
            sampler.start()
            levelled = os.path.join(desk.dir, "levelled.wav")
            recorder = self.record(desk, levelled)
            tone_start = {}

            def on_part(name):
                current["part"] = name
                if name == "tone":
                    tone_start["t"] = time.monotonic()

            self.play(desk, parts[:3], on_part)
            recorder.terminate()
            recorder.wait()
            self.play(desk, parts[3:], on_part)
            time.sleep(0.3)
            stop.set()
            sampler.join()
            self.assertEqual(desk.stop(levora), 0)
            self.assertAlmostEqual(desk.sink_volume(), 65536, delta=2, msg="start volume not given back")

            volumes = lambda part: [v for _, p, v in trace if p == part]
            start = volumes("quiet")[0]
            loud_min = min(volumes("loud"))
            self.assertLess(loud_min, start * 0.6, "the volume did not fall on the loud passage")
            self.assertGreater(volumes("quiet2")[-1], loud_min * 1.5, "the volume did not recover on the quiet one")

            before_tone = [v for t, _, v in trace if t < tone_start["t"]][-1]
            cut = [t for t, p, v in trace if p == "tone" and v < before_tone * 0.5]
            self.assertTrue(cut, "the tone was not cut")
            delay_ms = (cut[0] - tone_start["t"]) * 1000
            self.assertLess(delay_ms, 600, "the tone was cut only after %d ms" % delay_ms)

            plain_spread = spread(short_term_loudness(plain))
            levelled_spread = spread(short_term_loudness(levelled))
            print("\nshort-term loudness spread (p10-p90): without Levora %.1f LU, with Levora %.1f LU; "
                  "tone cut after %d ms" % (plain_spread, levelled_spread, delay_ms))
            self.assertLess(levelled_spread, plain_spread - 6)


if __name__ == "__main__":
    unittest.main()

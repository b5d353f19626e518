"""levora-sim on a generated programme: properties of the levelling, and its errors."""

import csv
import math
import os
import struct
import subprocess
import tempfile
import unittest
import wave

SIM = os.environ.get("LEVORA_SIM", "levora-sim")
RATE = 48000
BLOCK_MS = 125

# The programme, in seconds: two tones a little below the -32 dB target, the
# same 30 dB louder (about 24 dB over the target), quiet again, silence, then
# a sudden full-scale tone.
LOUD_AMPLITUDE = 0.8
QUIET_AMPLITUDE = LOUD_AMPLITUDE / 10 ** (30 / 20)
SECTIONS = [("quiet", 6.0), ("loud", 8.0), ("recover", 10.0), ("silence", 4.0), ("tone", 1.0)]


REG_HEADER = "Windows Registry Editor Version 5.00\n\n"


def section_span(name):
    """Start and end of a section in ms."""
    start = 0.0
    for section, seconds in SECTIONS:
        if section == name:
            return int(start * 1000), int((start + seconds) * 1000)
        start += seconds
    raise KeyError(name)


def programme_samples():
    samples = []
    for section, seconds in SECTIONS:
        for i in range(int(seconds * RATE)):
            t = i / RATE
            if section == "silence":
                value = 0.0
            elif section == "tone":
                value = math.sin(2 * math.pi * 1000 * t)
            else:
                amplitude = LOUD_AMPLITUDE if section == "loud" else QUIET_AMPLITUDE
                value = amplitude * (0.6 * math.sin(2 * math.pi * 300 * t)
                                     + 0.4 * math.sin(2 * math.pi * 1250 * t))
            samples.append(max(-32768, min(32767, int(round(value * 32767)))))
    return samples


def write_wav(path, samples, channels=1, rate=RATE):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


def read_wav(path):
    with wave.open(path, "rb") as w:
        frames = w.readframes(w.getnframes())
        return w.getnchannels(), w.getframerate(), list(struct.unpack("<%dh" % (len(frames) // 2), frames))


def rms_db(samples):
    mean = sum(s * s for s in samples) / len(samples)
    return 10 * math.log10(max(mean, 1e-9))


def volume_db(volume):
    return 20 * math.log10(max(volume, 1) / 65535)


class LevoraSimTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.wav = os.path.join(cls.dir.name, "programme.wav")
        cls.samples = programme_samples()
        write_wav(cls.wav, cls.samples)
        cls.default_rows, cls.out = cls.run_sim("default", out=True)
        # The full-scale tone is about 30 dB over the target: a threshold of
        # 20 dB must force it down.
        cls.forced_rows, _ = cls.run_sim("forced", "--force-diff", "20")

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    @classmethod
    def run_sim(cls, name, *options, out=False):
        trace = os.path.join(cls.dir.name, name + ".csv")
        args = [SIM, cls.wav, "--trace", trace, *options]
        out_path = os.path.join(cls.dir.name, name + ".wav") if out else None
        if out_path:
            args += ["--out", out_path]
        done = subprocess.run(args, capture_output=True, text=True, timeout=120)
        if done.returncode != 0:
            raise AssertionError("levora-sim failed: " + done.stderr)
        with open(trace, newline="") as f:
            rows = list(csv.DictReader(f))
        return rows, out_path

    def rows_in(self, rows, section):
        start, end = section_span(section)
        return [r for r in rows if start <= int(r["time_ms"]) < end]

    def volumes(self, rows, section):
        return [int(r["volume"]) for r in self.rows_in(rows, section)]

    def test_trace_has_one_row_per_block(self):
        rows = self.default_rows
        self.assertEqual(list(rows[0].keys()), ["time_ms", "g_db", "proposal", "target", "volume", "forced"])
        self.assertEqual(len(rows), len(self.samples) // (RATE * BLOCK_MS // 1000))
        self.assertEqual([int(r["time_ms"]) for r in rows[:3]], [0, 125, 250])

    def test_volume_falls_on_the_loud_passage_and_recovers(self):
        before = self.volumes(self.default_rows, "quiet")[-1]
        loud = self.volumes(self.default_rows, "loud")
        recovered = self.volumes(self.default_rows, "recover")
        # 30 dB louder (about 23 dB over the target): most of it is taken back within 8 s.
        self.assertLess(volume_db(loud[-1]) - volume_db(before), -12, loud)
        self.assertEqual(loud, sorted(loud, reverse=True), "the volume only falls while it is loud")
        self.assertGreater(volume_db(recovered[-1]) - volume_db(loud[-1]), 10, recovered)
        # The decision saw the loud passage as far too loud, then as too quiet.
        self.assertGreater(int(self.rows_in(self.default_rows, "loud")[1]["g_db"]), 15)
        self.assertLess(int(self.rows_in(self.default_rows, "recover")[1]["g_db"]), 0)

    def test_levelled_sound_evens_out_the_passages(self):
        channels, rate, levelled = read_wav(self.out)
        self.assertEqual((channels, rate, len(levelled)), (1, RATE, len(self.samples)))

        def last_two_seconds(samples, section):
            end = section_span(section)[1] * RATE // 1000
            return samples[end - 2 * RATE:end]

        before = rms_db(last_two_seconds(self.samples, "loud")) - rms_db(last_two_seconds(self.samples, "quiet"))
        after = rms_db(last_two_seconds(levelled, "loud")) - rms_db(last_two_seconds(levelled, "recover"))
        self.assertAlmostEqual(before, 30, delta=0.5)
        # The quiet passage cannot be raised above full volume: the loud one is
        # brought down towards it.
        self.assertLess(after, before - 10)

    def test_volume_holds_during_silence(self):
        rows = self.rows_in(self.default_rows, "silence")
        # After a second of silence the decision pauses: nothing is decided,
        # nothing moves.
        paused = rows[9:]
        self.assertTrue(paused)
        self.assertTrue(all(r["g_db"] == "" and r["target"] == "" for r in paused))
        self.assertEqual(len({r["volume"] for r in paused}), 1)
        moved = abs(volume_db(int(rows[-1]["volume"])) - volume_db(int(rows[0]["volume"])))
        self.assertLess(moved, 1.0)

    def test_quiet_talk_after_a_loud_passage_comes_back_up(self):
        # Talk about 38 dB below full scale, after a loud passage has taken the
        # volume down about 20 dB: what is played of it lies below the quiet
        # limit, yet it is sound and must be raised, not held as silence.
        sections = [("loud", 8, 0.8), ("talk", 15, 400 / 32767), ("silence", 3, 0.0)]
        samples = []
        for name, seconds, amplitude in sections:
            for i in range(seconds * RATE):
                t = i / RATE
                syllables = 1.0 if name == "loud" else 0.5 + 0.5 * math.sin(2 * math.pi * 4 * t)
                value = amplitude * syllables * (0.6 * math.sin(2 * math.pi * 220 * t)
                                                 + 0.4 * math.sin(2 * math.pi * 660 * t))
                samples.append(int(round(value * 32767)))
        wav = os.path.join(self.dir.name, "talk.wav")
        trace = os.path.join(self.dir.name, "talk.csv")
        write_wav(wav, samples)
        done = subprocess.run([SIM, wav, "--trace", trace], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(trace, newline="") as f:
            rows = list(csv.DictReader(f))
        talk_start, silence_start = 8000, 23000
        talk = [r for r in rows if talk_start <= int(r["time_ms"]) < silence_start]
        silence = [r for r in rows if int(r["time_ms"]) >= silence_start]
        after_loud = int(talk[0]["volume"])
        self.assertLess(volume_db(after_loud), -15, "the loud passage did not take the volume down")
        self.assertTrue(all(r["g_db"] != "" for r in talk), "talk was taken for silence")
        self.assertGreater(volume_db(int(talk[-1]["volume"])) - volume_db(after_loud), 15,
                           [r["volume"] for r in talk[::8]])
        # Silence after it still holds the volume where the talk left it.
        paused = silence[9:]
        self.assertTrue(all(r["target"] == "" for r in paused))
        self.assertEqual({r["volume"] for r in paused}, {paused[0]["volume"]})

    def test_a_sudden_tone_is_forced_down_within_one_block(self):
        before = int(self.rows_in(self.forced_rows, "silence")[-1]["volume"])
        first = self.rows_in(self.forced_rows, "tone")[0]
        self.assertEqual(first["forced"], "1")
        self.assertGreater(int(first["g_db"]), 20)
        self.assertLess(volume_db(int(first["volume"])) - volume_db(before), -15)
        self.assertEqual(first["target"], "")

    def test_default_threshold_does_not_force_the_tone(self):
        self.assertTrue(all(r["forced"] == "0" for r in self.default_rows))
        self.assertLessEqual(int(self.rows_in(self.default_rows, "tone")[0]["g_db"]), 35)

    def test_stereo_input_gives_stereo_output(self):
        stereo = os.path.join(self.dir.name, "stereo.wav")
        out = os.path.join(self.dir.name, "stereo-out.wav")
        left = self.samples[: 2 * RATE]
        write_wav(stereo, [s for pair in zip(left, [-s for s in left]) for s in pair], channels=2)
        done = subprocess.run([SIM, stereo, "--out=" + out, "--up", "512", "--down=64", "--ai"],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        channels, rate, samples = read_wav(out)
        self.assertEqual((channels, rate, len(samples)), (2, RATE, 2 * len(left)))

    def test_bad_input_exits_2_with_a_message(self):
        text = os.path.join(self.dir.name, "notes.txt")
        with open(text, "w") as f:
            f.write("not a sound file\n")
        def segments(text):
            path = os.path.join(self.dir.name, "segments-%d.txt" % len(os.listdir(self.dir.name)))
            with open(path, "w") as f:
                f.write(text)
            return path

        slow = os.path.join(self.dir.name, "slow.wav")
        write_wav(slow, [0] * 16, rate=8)
        no_loudness = os.path.join(self.dir.name, "other.reg")
        with open(no_loudness, "w") as f:
            f.write(REG_HEADER + "[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]\n")
        cases = [
            ("missing file", [os.path.join(self.dir.name, "absent.wav")], "No such file"),
            ("bad option", [self.wav, "--loudest"], "unknown option '--loudest'"),
            ("speed out of range", [self.wav, "--up", "0"], "--up: expected a whole number from 1 to 512"),
            ("value missing", [self.wav, "--target"], "--target: a value must follow"),
            ("no input", ["--ai"], "no input WAV file"),
            ("not a WAV", [text], "not a WAV file"),
            ("loudness not numbers", [self.wav, "--loudness", text], "neither a settings file nor 20 integers"),
            ("settings without loudness", [self.wav, "--loudness", no_loudness], "has no key"),
            ("no segment list", [self.wav, "--report", os.path.join(self.dir.name, "absent.txt")],
             "cannot open"),
            ("segment line", [self.wav, "--report", segments("talk 0\n")], "line 1: expected 'name start end'"),
            ("segment time", [self.wav, "--report", segments("talk 0 1\nmusic 1 two\n")],
             "line 2: times are seconds, 0 or more, not 'two'"),
            ("segment backwards", [self.wav, "--report", segments("talk 3 2\n")], "'talk' ends before it starts"),
            ("segment past the end", [self.wav, "--report", segments("talk 0 30\n")],
             "'talk' ends at 30 s, after the end of the input (29.000 s)"),
            ("no segments", [self.wav, "--report", segments("# nothing\n")], "no segments listed"),
            ("rate the meter refuses", [slow, "--report", segments("talk 0 1\n")],
             "the loudness meter cannot measure sound at 8 Hz"),
        ]
        for what, args, message in cases:
            with self.subTest(what):
                done = subprocess.run([SIM, *args], capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn(message, done.stderr)

    def test_loudness_file_weights_the_bands(self):
        # +10 dB on every band counts the sound 10 dB quieter than it is, from
        # a list of numbers or from the LOUDNESS key of a settings file.
        numbers = os.path.join(self.dir.name, "loudness.txt")
        with open(numbers, "w") as f:
            f.write(" ".join(["10"] * 20) + "\n")
        settings = os.path.join(self.dir.name, "levora.reg")
        with open(settings, "w") as f:
            f.write(REG_HEADER + "[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\LOUDNESS]\n")
            f.writelines('"LOUDNESS%02d"=dword:0000000a\n' % i for i in range(20))
        first = lambda rs: int(self.rows_in(rs, "loud")[0]["g_db"])
        for name, path in [("numbers", numbers), ("settings", settings)]:
            with self.subTest(name):
                rows, _ = self.run_sim(name, "--loudness", path)
                self.assertEqual(first(rows), first(self.default_rows) - 10)

    def test_report_measures_each_segment_and_the_spreads(self):
        # A 1 kHz tone at half scale measures -6.0 LUFS as a mono file played on
        # both loudspeakers (-9.0 on one alone), the same 20 dB lower -26.0.
        samples = []
        for amplitude, seconds in [(0.5, 4), (0.05, 4), (0.0, 2)]:
            samples += [int(round(amplitude * 32767 * math.sin(2 * math.pi * 1000 * i / RATE)))
                        for i in range(seconds * RATE)]
        wav = os.path.join(self.dir.name, "tones.wav")
        write_wav(wav, samples)
        segments = os.path.join(self.dir.name, "tones.txt")
        with open(segments, "w") as f:
            f.write("# name start end\nloud 0 4\n\nquiet 4 8\ngap 8 10\n")
        done = subprocess.run([SIM, wav, "--report", segments], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = {line.split("  ")[0]: line.split("  ")[1:] for line in done.stdout.splitlines()}
        cells = lambda name: [c.strip() for c in lines[name] if c.strip()]
        loud_median, loud_integrated = map(float, cells("loud")[0].split(" / "))
        levelled_loud_median, _ = map(float, cells("loud")[1].split(" / "))
        quiet_median, _ = map(float, cells("quiet")[0].split(" / "))
        self.assertAlmostEqual(loud_median, -6.0, delta=0.1)
        self.assertAlmostEqual(loud_integrated, -6.0, delta=0.1)
        self.assertAlmostEqual(quiet_median, -26.0, delta=0.1)
        self.assertEqual(cells("gap"), ["silent", "silent"])
        # The second column measures the levelled sound: the loud tone, far
        # above the -32 dB target, was turned down.
        self.assertLess(levelled_loud_median, loud_median - 3)
        for figure in ["spread of segment medians", "spread of integrated loudness", "short-term range 10-95 %"]:
            with self.subTest(figure):
                unlevelled, levelled = map(float, cells(figure))
                self.assertAlmostEqual(unlevelled, 20.0, delta=0.2)

    def test_help(self):
        done = subprocess.run([SIM, "--help"], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0)
        self.assertIn("time_ms", done.stdout)
        self.assertIn("--loudness FILE", done.stdout)


if __name__ == "__main__":
    unittest.main()

"""The live graphs of the real levora binary, seen in a screenshot of its window
while a 1 kHz tone plays into the private sound server."""
import os
import subprocess
import unittest

from harness import PrivateDesktop, read_ppm, wait_for

# Client-area places of the boxes (x, y, width, height).
SPECTRUM = (0, 89, 180, 39)
WAVE = (105, 56, 72, 18)
# Band b's two bars fill x = 9b + 3 .. 9b + 8; 1 kHz lies in band 11, 30 Hz in band 0.
BAND_1K = 11
BAND_30 = 0


def screenshot(desk, window):
    """(width, height, rows of (r, g, b)) of the window's client area."""
    xwd = subprocess.run(["xwd", "-silent", "-id", window], env=desk.env, capture_output=True, check=True,
                         timeout=20).stdout
    ppm = subprocess.run(["convert", "xwd:-", "-depth", "8", "ppm:-"], input=xwd, capture_output=True, check=True,
                         timeout=20).stdout
    return read_ppm(ppm)


def cyan(pixel):
    r, g, b = pixel
    return r < 60 and g > 150 and b > 150


def band_pixels(rows, band):
    """The pixels of a band's two bars over the lower half of the spectrum box."""
    x0, y0, _, h = SPECTRUM
    return [rows[y0 + y][x0 + 9 * band + x] for y in range(h // 2, h - 1) for x in range(3, 9)]


def tone_lit(rows):
    """Whether the 1K band's bars are lit in the client area's rows."""
    return len([p for p in band_pixels(rows, BAND_1K) if cyan(p)]) > 20


def check_tone_drawn(test, rows):
    """Once the 1K band is lit: the 30 Hz band stays dark and the wave box shows a wave on navy."""
    test.assertEqual([p for p in band_pixels(rows, BAND_30) if max(p) > 60], [], "the 30 Hz band shows a bar")
    x0, y0, w, h = WAVE
    middle = y0 + h // 2
    wave = [(x, y) for y in range(y0 + 1, y0 + h - 1) for x in range(x0 + 1, x0 + w - 1)
            if y != middle and cyan(rows[y][x])]
    test.assertGreater(len(wave), 20, "the wave box shows no wave")
    navy = [1 for y in range(y0 + 1, y0 + h - 1) for x in range(x0 + 1, x0 + w - 1) if rows[y][x] == (0, 0, 128)]
    test.assertGreater(len(navy), w * h // 2, "the wave box is not drawn on its navy ground")


def make_tone(folder, seconds=6):
    """A 1 kHz tone at -6 dBFS."""
    tone = os.path.join(folder, "tone.wav")
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", tone, "synth", str(seconds), "sine", "1000", "gain", "-6"],
                   check=True)
    return tone


class Graphs(unittest.TestCase):
    def test_a_tone_lights_its_spectrum_bands_and_draws_the_wave(self):
        with PrivateDesktop() as desk:
            tone = make_tone(desk.dir)
            proc = desk.start_levora()
            self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15), "Levora's window did not appear")
            window = desk.windows("Levora")[0]
            desk.play(tone)
            # The graphs start with the first blocks after start-up; look until the tone shows.
            rows = None

            def tone_shown():
                nonlocal rows
                rows = screenshot(desk, window)[2]
                return tone_lit(rows)

            self.assertTrue(wait_for(tone_shown, 8, interval=0.3), "the 1K band's bars are not lit")
            check_tone_drawn(self, rows)
            self.assertEqual(desk.stop(proc), 0)


if __name__ == "__main__":
    unittest.main()

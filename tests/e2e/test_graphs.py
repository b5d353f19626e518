"""The live graphs of the real levora binary, seen in a screenshot of its window
while a 1 kHz tone plays into the private sound server."""
import os
import subprocess
import time
import unittest

from harness import PrivateDesktop, wait_for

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
    # P6 header: magic, width, height, maxval, with comment lines between.
    fields, pos = [], 0
    while len(fields) < 4:
        line_end = ppm.index(b"\n", pos)
        line = ppm[pos:line_end]
        pos = line_end + 1
        if not line.startswith(b"#"):
            fields += line.split()
    magic, width, height, maxval = fields
    assert magic == b"P6" and maxval == b"255"
    width, height, data = int(width), int(height), ppm[pos:]
    rows = [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]
    return width, height, rows


def cyan(pixel):
    r, g, b = pixel
    return r < 60 and g > 150 and b > 150


def band_pixels(rows, band):
    """The pixels of a band's two bars over the lower half of the spectrum box."""
    x0, y0, _, h = SPECTRUM
    return [rows[y0 + y][x0 + 9 * band + x] for y in range(h // 2, h - 1) for x in range(3, 9)]


class Graphs(unittest.TestCase):
    def test_a_tone_lights_its_spectrum_bands_and_draws_the_wave(self):
        with PrivateDesktop() as desk:
            tone = os.path.join(desk.dir, "tone.wav")
            subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", tone, "synth", "6", "sine", "1000", "gain", "-6"],
                           check=True)
            proc = desk.start_levora()
            self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15), "Levora's window did not appear")
            window = desk.windows("Levora")[0]
            desk.play(tone)
            # The graphs start with the first blocks after start-up; look until the tone shows.
            rows = None

            def tone_shown():
                nonlocal rows
                rows = screenshot(desk, window)[2]
                return len([p for p in band_pixels(rows, BAND_1K) if cyan(p)]) > 20

            self.assertTrue(wait_for(tone_shown, 8, interval=0.3), "the 1K band's bars are not lit")
            self.assertEqual([p for p in band_pixels(rows, BAND_30) if max(p) > 60], [],
                             "the 30 Hz band shows a bar")

            x0, y0, w, h = WAVE
            middle = y0 + h // 2
            wave = [(x, y) for y in range(y0 + 1, y0 + h - 1) for x in range(x0 + 1, x0 + w - 1)
                    if y != middle and cyan(rows[y][x])]
            self.assertGreater(len(wave), 20, "the wave box shows no wave")
            navy = [1 for y in range(y0 + 1, y0 + h - 1) for x in range(x0 + 1, x0 + w - 1)
                    if rows[y][x] == (0, 0, 128)]
            self.assertGreater(len(navy), w * h // 2, "the wave box is not drawn on its navy ground")
            self.assertEqual(desk.stop(proc), 0)


if __name__ == "__main__":
    unittest.main()

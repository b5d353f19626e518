"""Levora as a native Wayland client under weston's headless backend: its
window, its levelling, and what it leaves behind when it ends."""
import os
import unittest

from harness import read_reg, reg_values, wait_for, write_reg
from test_graphs import check_tone_drawn, make_tone, tone_lit
from test_levelling import SETTINGS
from wayland import WaylandDesktop

# A stored place Wayland cannot give the window: 300, 200.
PLACE = '"Ｘ座標"=dword:0000012c\n"Ｙ座標"=dword:000000c8\n'


class Wayland(unittest.TestCase):
    def test_the_window_draws_levels_a_loud_tone_and_ending_gives_back_the_volume_and_keeps_the_place(self):
        with WaylandDesktop() as desk:
            os.makedirs(os.path.dirname(desk.settings_file()), mode=0o700)
            write_reg(desk.settings_file(), SETTINGS + PLACE)
            desk.pactl("set-sink-volume", "levora_test", "65536")
            tone = make_tone(desk.dir, seconds=8)
            levora = desk.start_levora()
            self.assertTrue(wait_for(desk.levora_client_area, 15, interval=0.3), "Levora's window did not appear")

            start = desk.sink_amplitude()
            desk.play(tone)
            rows = None

            def tone_shown():
                nonlocal rows
                rows = desk.levora_client_area()
                return rows is not None and tone_lit(rows)

            self.assertTrue(wait_for(tone_shown, 8, interval=0.3), "the 1K band's bars are not lit")
            check_tone_drawn(self, rows)
            self.assertTrue(wait_for(lambda: desk.sink_amplitude() < start * 0.6, 8),
                            "the volume did not come down on the loud tone")

            self.assertEqual(desk.stop(levora), 0)
            self.assertAlmostEqual(desk.sink_volume(), 65536, delta=2, msg="start volume not given back")
            stored = dict(reg_values(read_reg(desk.settings_file()), "Ｘ座標") +
                          reg_values(read_reg(desk.settings_file()), "Ｙ座標"))
            self.assertEqual(stored, {"Ｘ座標": "dword:0000012c", "Ｙ座標": "dword:000000c8"},
                             "the stored place was overwritten with what Wayland reports")


if __name__ == "__main__":
    unittest.main()

"""Clicks on the control panel of the real levora binary reach the sound server and the settings file."""
import unittest

from harness import PrivateDesktop, read_reg, reg_values, wait_for

# Client coordinates inside the controls.
SETTING_3 = (54, 12)
TARGET_PLUS = (163, 12)
VOLUME_CONTROL_MARK = (8, 27)
MUTE_MARK = (77, 27)
VOLUME_MINUS = (44, 42)


class Panel(unittest.TestCase):
    def test_clicks_change_the_sink_and_reach_the_file(self):
        with PrivateDesktop() as desk:
            desk.pactl("set-sink-mute", "levora_test", "0")
            proc = desk.start_levora()
            self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15), "Levora's window did not appear")
            window = desk.windows("Levora")[0]
            # Start-up completes with the compact layout.
            self.assertTrue(wait_for(lambda: desk.window_size(window) == (178, 142), 5))
            start = desk.sink_amplitude()

            desk.click(window, *SETTING_3)
            desk.click(window, *TARGET_PLUS)
            desk.click(window, *TARGET_PLUS)
            desk.click(window, *VOLUME_CONTROL_MARK)
            desk.click(window, *VOLUME_MINUS)
            self.assertTrue(wait_for(lambda: desk.sink_amplitude() < start - 2000, 5),
                            "VOLUME - did not lower the sink volume")

            desk.click(window, *MUTE_MARK)
            self.assertTrue(wait_for(desk.sink_muted, 5), "MUTE did not mute the sink")
            desk.click(window, *MUTE_MARK)
            self.assertTrue(wait_for(lambda: not desk.sink_muted(), 5), "MUTE did not unmute the sink")

            self.assertEqual(desk.stop(proc), 0)
            saved = read_reg(desk.settings_file())
            self.assertIn('"設定番号"=dword:00000002', saved)
            self.assertEqual(reg_values(saved, "最大平均音量")[2][1], "dword:ffffffe2")  # -32 + 2
            self.assertEqual(reg_values(saved, "音量設定使用")[2][1], '"0"')
            self.assertEqual(reg_values(saved, "ミュート使用")[2][1], '"0"')


if __name__ == "__main__":
    unittest.main()

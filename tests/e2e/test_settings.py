"""The settings file as the real levora binary reads and writes it."""
import os
import time
import unittest

from harness import PrivateDesktop, read_reg, reg_values, set_reg_value, wait_for, write_reg


class SettingsFile(unittest.TestCase):
    def run_once(self, desk):
        proc = desk.start_levora()
        self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15))
        time.sleep(0.5)
        return proc

    def test_a_prepared_setting_is_applied_at_start_and_saved_at_exit(self):
        with PrivateDesktop() as desk:
            # A first run writes the defaults.
            proc = self.run_once(desk)
            self.assertEqual(desk.stop(proc), 0)
            path = desk.settings_file()
            self.assertEqual(os.stat(path).st_mode & 0o777, 0o600)
            text = read_reg(path)
            self.assertIn('"設定番号"=dword:00000000', text)

            # Setting 3 current, muted, with a target of -20 dB.
            mute3 = reg_values(text, "ミュート使用")[2][0]
            target3 = reg_values(text, "最大平均音量")[2][0]
            text = set_reg_value(text, "設定番号", "dword:00000002")
            text = set_reg_value(text, mute3, '"1"')
            text = set_reg_value(text, target3, "dword:ffffffec")
            text += '\r\n[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\Extra]\r\n"Kept"="yes"\r\n'
            write_reg(path, text)

            desk.pactl("set-sink-mute", "levora_test", "0")
            proc = self.run_once(desk)
            self.assertTrue(wait_for(desk.sink_muted, 5), "setting 3's mute was not applied")
            self.assertEqual(desk.stop(proc), 0)
            self.assertFalse(desk.sink_muted(), "the mute found at start was not given back")

            saved = read_reg(path)
            self.assertIn('"設定番号"=dword:00000002', saved)
            self.assertEqual(dict(reg_values(saved, target3))[target3], "dword:ffffffec")
            self.assertEqual(dict(reg_values(saved, mute3))[mute3], '"1"')
            self.assertIn('"Kept"="yes"', saved)

    def test_a_broken_file_is_kept_aside_and_the_user_told(self):
        with PrivateDesktop() as desk:
            os.makedirs(os.path.dirname(desk.settings_file()), mode=0o700)
            with open(desk.settings_file(), "wb") as f:
                f.write(b"\xff\xfenot a registry file at all")
            proc = desk.start_levora()
            boxes = lambda: [w for w in desk.windows("Levora") if desk.transient_for(w)]
            self.assertTrue(wait_for(boxes, 15), "the user was not told about the broken file")
            self.assertEqual(desk.stop(proc), 0)
            folder = os.listdir(os.path.dirname(desk.settings_file()))
            aside = [name for name in folder if name.startswith("levora.reg.broken-")]
            self.assertEqual(len(aside), 1, folder)


if __name__ == "__main__":
    unittest.main()

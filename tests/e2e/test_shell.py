"""Global shortcuts, the tray icon and the menus of the real levora binary."""
import os
import re
import subprocess
import time
import unittest

from harness import PrivateDesktop, read_reg, wait_for, write_reg

APP_NAME = "マスタボリュームコントロールアプリケーション"
SPECTRUM = (50, 105)  # client coordinates inside the spectrum graph


def prepare_settings(desk, values):
    """A settings file holding only `values` (name -> REG_SZ text); the rest take their defaults."""
    os.makedirs(os.path.dirname(desk.settings_file()), mode=0o700)
    lines = ['"%s"="%s"' % item for item in values.items()]
    write_reg(desk.settings_file(), "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]\n" + "\n".join(lines) + "\n")


class Shell(unittest.TestCase):
    def start(self, desk):
        proc = desk.start_levora()
        self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15), "Levora's window did not appear")
        window = desk.windows("Levora")[0]
        # Start-up completes with the compact layout.
        self.assertTrue(wait_for(lambda: desk.window_size(window) == (178, 142), 5))
        return proc

    def focus_other_program(self, desk):
        desk.spawn(["xmessage", "-name", "other", "-title", "other", "another program"])
        self.assertTrue(wait_for(lambda: desk.windows("other"), 10))
        desk.run(["xdotool", "search", "--name", "^other$", "windowactivate", "--sync"])

    def hold(self, desk, keys, seconds):
        desk.run(["xdotool", "keydown", keys])
        time.sleep(seconds)
        desk.run(["xdotool", "keyup", keys])
        time.sleep(0.3)

    def tray_icon(self, desk):
        """(window id, x, y of its centre) of Levora's icon in the tray host, or None."""
        out = desk.run(["xwininfo", "-root", "-tree"], check=False).stdout
        match = re.search(r'(0x[0-9a-f]+) "%s": \("levora".*?\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(\d+)\+(\d+)'
                          % APP_NAME, out)
        if not match:
            return None
        w, h, x, y = map(int, match.groups()[1:])
        return match.group(1), x + w // 2, y + h // 2

    def visible_levora_windows(self, desk):
        out = desk.run(["xdotool", "search", "--onlyvisible", "--classname", "levora"], check=False).stdout
        return set(out.split())

    def colours(self, desk, window):
        """The set of colours ("#RRGGBB") in a screenshot of the X window."""
        shot = subprocess.run(["xwd", "-silent", "-id", window], env=desk.env, capture_output=True, check=True)
        text = subprocess.run(["convert", "xwd:-", "-depth", "8", "txt:-"], input=shot.stdout,
                              capture_output=True, check=True).stdout.decode()
        return set(re.findall(r"#[0-9A-F]{6}", text))

    def test_shortcuts_work_while_another_program_has_the_focus(self):
        with PrivateDesktop() as desk:
            prepare_settings(desk, {"ミュートショートカット": "Ctrl+Alt+M", "CHANGESHORTCUTSTR": "Ctrl+F5"})
            desk.pactl("set-sink-mute", "levora_test", "0")
            proc = self.start(desk)
            self.focus_other_program(desk)

            # Each press of about half a second toggles the mute once.
            for expected in (True, False, True):
                self.hold(desk, "ctrl+alt+m", 0.5)
                self.assertEqual(desk.sink_muted(), expected)

            # Setting 2 is current and applies its own mute (off).
            self.hold(desk, "ctrl+F5", 0.4)
            self.assertFalse(desk.sink_muted())
            self.assertEqual(desk.stop(proc), 0)
            self.assertIn('"設定番号"=dword:00000001', read_reg(desk.settings_file()))

    def test_the_close_box_hides_in_the_tray_and_a_click_on_the_icon_restores(self):
        with PrivateDesktop() as desk:
            proc = self.start(desk)
            desk.run(["wmctrl", "-c", "Levora"])
            self.assertTrue(wait_for(lambda: not desk.windows("Levora"), 5), "the window stayed")
            icon = wait_for(lambda: self.tray_icon(desk), 5)
            self.assertIsNotNone(icon, "no icon in the tray")
            self.assertIsNone(proc.poll())
            # Levora's own volume image: a cyan bar on navy in a teal frame.
            self.assertLessEqual({"#00E3E3", "#000080", "#008080"}, self.colours(desk, icon[0]))

            desk.run(["xdotool", "mousemove", str(icon[1]), str(icon[2]), "click", "1"])
            self.assertTrue(wait_for(lambda: desk.windows("Levora"), 5), "the window did not come back")
            self.assertTrue(wait_for(lambda: self.tray_icon(desk) is None, 5), "the icon stayed")

            # Again to the tray; this time back through the tray menu's first item, "Levoraを表示(&D)".
            desk.run(["wmctrl", "-c", "Levora"])
            icon = wait_for(lambda: self.tray_icon(desk), 5)
            self.assertIsNotNone(icon, "no icon in the tray")
            time.sleep(0.5)  # the tray host places the icon after it appears
            icon = self.tray_icon(desk)
            shown = self.visible_levora_windows(desk)
            desk.run(["xdotool", "mousemove", str(icon[1]), str(icon[2]), "click", "3"])
            self.assertTrue(wait_for(lambda: self.visible_levora_windows(desk) - shown, 5), "no tray menu")
            desk.run(["xdotool", "key", "d"])
            self.assertTrue(wait_for(lambda: desk.windows("Levora"), 5), "the tray menu did not restore")
            self.assertEqual(desk.stop(proc), 0)

    def test_a_right_press_on_a_graph_opens_the_graph_menu_whose_exit_gives_back_the_volume(self):
        with PrivateDesktop() as desk:
            desk.pactl("set-sink-volume", "levora_test", "26214")  # 40 %
            proc = self.start(desk)
            desk.pactl("set-sink-volume", "levora_test", "52428")
            shown = self.visible_levora_windows(desk)
            desk.click(desk.windows("Levora")[0], *SPECTRUM, button=3)
            self.assertTrue(wait_for(lambda: self.visible_levora_windows(desk) - shown, 5), "no graph menu")
            desk.run(["xdotool", "key", "x"])  # 終了(&X)
            self.assertEqual(proc.wait(10), 0)
            self.assertAlmostEqual(desk.sink_volume(), 26214, delta=2)


if __name__ == "__main__":
    unittest.main()

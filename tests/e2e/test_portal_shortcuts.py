"""Global shortcuts through the desktop's portal: the real levora binary in a
Wayland session with a stand-in portal on a private session bus."""
import os
import time
import unittest

from harness import PrivateDesktop, read_reg, reg_values, wait_for, write_reg
from portal import PortalStandIn
from wayland import WaylandDesktop

SETTINGS = """Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]
"ミュートショートカット"="Ctrl+Alt+M"
"CHANGESHORTCUTSTR"="Shift+Ctrl+F5"
"""


def start_levora_with_shortcuts(desk):
    os.makedirs(os.path.dirname(desk.settings_file()), mode=0o700)
    write_reg(desk.settings_file(), SETTINGS)
    desk.pactl("set-sink-mute", "levora_test", "0")
    return desk.start_levora()


class PortalShortcuts(unittest.TestCase):
    def test_the_desktop_binds_both_and_its_presses_mute_once_each_and_switch_a_second_apart(self):
        with WaylandDesktop() as desk:
            portal = PortalStandIn(desk)
            levora = start_levora_with_shortcuts(desk)
            asked = portal.next("shortcuts", timeout=15)
            self.assertIsNotNone(asked, "Levora did not ask the desktop to bind its shortcuts")
            self.assertEqual([shortcut[:2] for shortcut in asked["shortcuts"]],
                             [["mute", "CTRL+ALT+m"], ["switch-setting", "CTRL+SHIFT+F5"]])
            time.sleep(0.5)  # the desktop's answer reaches Levora

            portal.send("press mute")
            time.sleep(0.5)  # held over several of Levora's 100 ms ticks
            portal.send("release mute")
            self.assertTrue(wait_for(desk.sink_muted, 2), "the press did not mute")
            time.sleep(0.3)
            self.assertTrue(desk.sink_muted(), "one press toggled the mute more than once")
            portal.send("press mute")
            portal.send("release mute")
            self.assertTrue(wait_for(lambda: not desk.sink_muted(), 2), "the second press did not unmute")

            # Three taps: the second 0.3 s after the first is too soon; the third, 1.6 s after it, switches.
            for pause in (0.3, 1.3, 0.5):
                portal.send("press switch-setting")
                portal.send("release switch-setting")
                time.sleep(pause)
            self.assertEqual(desk.stop(levora), 0)
            self.assertEqual(reg_values(read_reg(desk.settings_file()), "設定番号"), [("設定番号", "dword:00000002")])

    def test_a_refusal_is_told_once_and_levora_keeps_running(self):
        # Levora as an X11 client in a Wayland session (XWayland), where its notice can be seen.
        with PrivateDesktop() as desk:
            desk.env["XDG_SESSION_TYPE"] = "wayland"
            portal = PortalStandIn(desk, "--refuse")
            levora = start_levora_with_shortcuts(desk)
            self.assertIsNotNone(portal.next("shortcuts", timeout=15), "Levora did not ask the desktop")
            boxes = lambda: [w for w in desk.windows("Levora") if desk.transient_for(w)]
            self.assertTrue(wait_for(boxes, 10), "no notice of the refusal")
            time.sleep(1)
            self.assertEqual(len(boxes()), 1)
            self.assertIsNone(levora.poll())
            self.assertEqual(desk.stop(levora), 0)


if __name__ == "__main__":
    unittest.main()

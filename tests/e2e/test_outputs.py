"""Settings that follow the default output device, and programs Levora leaves
alone: the real levora binary on a private sound server with two null sinks."""
import os
import subprocess
import time
import unittest

from harness import PrivateDesktop, read_reg, reg_values, wait_for, write_reg

SPECTRUM = (50, 105)  # client coordinates inside the spectrum graph

# Loopback capture; a full-scale tone is far over the force threshold.
SETTINGS = """Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]
"SOUNDSOURCETYPE"=dword:00000001
"FORCEVOLCTRLDIFF"=dword:00000014
"""


def start(test, desk, extra=""):
    os.makedirs(os.path.dirname(desk.settings_file()), mode=0o700)
    write_reg(desk.settings_file(), SETTINGS + extra)
    proc = desk.start_levora()
    test.assertTrue(wait_for(lambda: desk.windows("Levora"), 15), "Levora's window did not appear")
    window = desk.windows("Levora")[0]
    test.assertTrue(wait_for(lambda: desk.window_size(window) == (178, 142), 5))
    return proc


def stored(desk, name):
    values = dict(reg_values(read_reg(desk.settings_file()), name))
    return values.get(name)


def current_setting_after_exit(test, desk, proc):
    test.assertEqual(desk.stop(proc), 0)
    return stored(desk, "設定番号")


class OutputBinding(unittest.TestCase):
    def visible_levora_windows(self, desk):
        out = desk.run(["xdotool", "search", "--onlyvisible", "--classname", "levora"], check=False).stdout
        return set(out.split())

    def bind_through_graph_menu(self, desk, setting_key):
        """Graph menu, "Setting for output <device>", the setting's accelerator."""
        shown = self.visible_levora_windows(desk)
        desk.click(desk.windows("Levora")[0], *SPECTRUM, button=3)
        self.assertTrue(wait_for(lambda: self.visible_levora_windows(desk) - shown, 5), "no graph menu")
        desk.run(["xdotool", "key", "--delay", "100", "p", setting_key])
        self.assertTrue(wait_for(lambda: self.visible_levora_windows(desk) == shown, 5), "the menu stayed open")

    def test_the_setting_bound_through_the_menu_follows_its_device_and_others_keep_theirs(self):
        with PrivateDesktop() as desk:
            desk.pactl("load-module", "module-null-sink", "sink_name=levora_other",
                       "sink_properties=device.description=Headphones")
            desk.pactl("set-default-sink", "levora_other")
            proc = start(self, desk)
            time.sleep(1)
            self.bind_through_graph_menu(desk, "2")
            self.assertEqual(stored(desk, "OUTPUTDEVICE1"), '"levora_other"')
            self.assertEqual(stored(desk, "OUTPUTDEVICESETTING1"), "dword:00000001")
            # Bound now, chosen when the device next becomes the default.
            desk.pactl("set-default-sink", "levora_test")  # bound to nothing: setting 1 stays
            time.sleep(1.5)
            desk.pactl("set-default-sink", "levora_other")
            self.assertTrue(wait_for(lambda: stored(desk, "設定番号") == "dword:00000001", 5),
                            "setting 2 was not chosen")
            desk.pactl("set-default-sink", "levora_test")  # still bound to nothing: setting 2 stays
            time.sleep(1.5)
            self.assertEqual(current_setting_after_exit(self, desk, proc), "dword:00000001")

    def test_a_prepared_binding_is_chosen_and_left_again(self):
        bindings = ('"OUTPUTDEVICECOUNT"=dword:00000003\n'
                    '"OUTPUTDEVICE1"="levora_other"\n"OUTPUTDEVICESETTING1"=dword:00000001\n'
                    '"OUTPUTDEVICE2"="levora_test"\n"OUTPUTDEVICESETTING2"=dword:00000000\n'
                    '"OUTPUTDEVICE3"="gone_long_ago"\n"OUTPUTDEVICESETTING3"=dword:00000004\n')
        with PrivateDesktop() as desk:
            desk.pactl("load-module", "module-null-sink", "sink_name=levora_other")
            proc = start(self, desk, bindings)
            time.sleep(1)
            desk.pactl("set-default-sink", "levora_other")
            self.assertTrue(wait_for(lambda: stored(desk, "設定番号") == "dword:00000001", 5),
                            "setting 2 was not chosen")
            desk.pactl("set-default-sink", "levora_test")
            self.assertTrue(wait_for(lambda: stored(desk, "設定番号") == "dword:00000000", 5),
                            "setting 1 was not chosen")
            self.assertEqual(current_setting_after_exit(self, desk, proc), "dword:00000000")
            # The device long gone keeps its binding.
            self.assertEqual(stored(desk, "OUTPUTDEVICECOUNT"), "dword:00000003")


class LeftAlone(unittest.TestCase):
    def test_a_program_left_alone_holds_the_volume_and_others_are_levelled(self):
        with PrivateDesktop() as desk:
            tone = os.path.join(desk.dir, "tone.wav")
            subprocess.run(["sox", "-n", "-r", "48000", "-c", "2", "-b", "16", tone, "synth", "3", "sine", "1000",
                            "gain", "-0.1"], check=True)
            proc = start(self, desk, '"LEAVEALONECOUNT"=dword:00000001\n"LEAVEALONE1"="Quiet Player"\n')
            time.sleep(1)

            def play_as(name):
                desk.pactl("set-sink-volume", "levora_test", "65536")
                return desk.spawn(["paplay", "--client-name=" + name, tone])

            player = play_as("Quiet Player")
            lowest = 65536
            while player.poll() is None:
                lowest = min(lowest, desk.sink_volume())
                time.sleep(0.1)
            self.assertEqual(lowest, 65536, "the volume moved while a program left alone played")

            player = play_as("Loud Player")
            self.assertTrue(wait_for(lambda: desk.sink_volume() < 40000, 2.5), "another program was not levelled")
            player.wait(10)
            self.assertEqual(desk.stop(proc), 0)


if __name__ == "__main__":
    unittest.main()

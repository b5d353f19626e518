"""Start-up, single instance and shutdown of the real levora binary."""
import time
import unittest

from harness import PrivateDesktop, wait_for


class Lifecycle(unittest.TestCase):
    def start_and_wait_for_window(self, desk):
        proc = desk.start_levora()
        self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15), "Levora's window did not appear")
        return proc

    def test_second_start_ends_at_once_without_a_window(self):
        with PrivateDesktop() as desk:
            first = self.start_and_wait_for_window(desk)
            windows = desk.windows("Levora")
            second = desk.start_levora()
            self.assertEqual(second.wait(5), 0)
            time.sleep(0.5)
            self.assertEqual(desk.windows("Levora"), windows)
            self.assertIsNone(first.poll())
            self.assertEqual(desk.stop(first), 0)

    def assert_minimise_and_close_but_no_maximise(self, desk, window):
        actions = desk.run(["xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS"]).stdout
        for action in ("MINIMIZE", "CLOSE"):
            self.assertIn("_NET_WM_ACTION_" + action, actions)
        for action in ("MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"):
            self.assertNotIn("_NET_WM_ACTION_" + action, actions)

    def test_the_window_manager_offers_minimise_and_close_but_never_maximise(self):
        # Without a sound source a warning box holds the start-up before the
        # window takes its compact layout: it is looked at in both.
        with PrivateDesktop(with_sink=False) as desk:
            proc = desk.start_levora()
            boxes = lambda: [w for w in desk.windows("Levora") if desk.transient_for(w)]
            self.assertTrue(wait_for(boxes, 15), "no warning box titled Levora")
            # The window is not mapped yet; its size hints already say it cannot be resized.
            found = desk.run(["xdotool", "search", "--name", "^Levora$"]).stdout.split()
            window = [w for w in found if not desk.transient_for(w)][0]
            hints = desk.run(["xprop", "-id", window, "WM_NORMAL_HINTS"]).stdout
            self.assertIn("program specified minimum size: 188 by 142", hints)
            self.assertIn("program specified maximum size: 188 by 142", hints)
            desk.run(["wmctrl", "-i", "-c", boxes()[0]])
            self.assertTrue(wait_for(lambda: desk.window_size(window) == (178, 142), 5))
            self.assert_minimise_and_close_but_no_maximise(desk, window)
            self.assertEqual(desk.stop(proc), 0)

    def test_sigterm_gives_back_the_volume_and_mute_found_at_start(self):
        with PrivateDesktop() as desk:
            # 50 %: through Levora's units it would come back one step lower.
            desk.pactl("set-sink-volume", "levora_test", str(32768))
            desk.pactl("set-sink-mute", "levora_test", "0")
            proc = self.start_and_wait_for_window(desk)
            time.sleep(0.5)
            desk.pactl("set-sink-volume", "levora_test", str(52428))
            desk.pactl("set-sink-mute", "levora_test", "1")
            time.sleep(0.3)
            self.assertEqual(desk.stop(proc), 0)
            self.assertEqual(desk.sink_volume(), 32768)
            self.assertFalse(desk.sink_muted())

    def test_without_a_source_warns_once_and_keeps_running(self):
        with PrivateDesktop(with_sink=False) as desk:
            proc = desk.start_levora()
            boxes = lambda: [w for w in desk.windows("Levora") if desk.transient_for(w)]
            self.assertTrue(wait_for(boxes, 15), "no warning box titled Levora")
            time.sleep(1)
            self.assertIsNone(proc.poll())
            self.assertEqual(len(boxes()), 1)
            self.assertEqual(desk.stop(proc), 0)


if __name__ == "__main__":
    unittest.main()

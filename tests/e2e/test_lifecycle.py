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

"""The way back to Levora's window: without a tray, when the tray goes, and by
starting Levora a second time."""
import unittest

from harness import PrivateDesktop, wait_for


class WindowReturn(unittest.TestCase):
    def start(self, desk):
        """Starts Levora; returns the process and the id of its window once start-up is complete."""
        proc = desk.start_levora()
        windows = wait_for(lambda: desk.managed_windows("Levora"), 15)
        self.assertTrue(windows, "Levora's window did not appear")
        self.assertTrue(wait_for(lambda: desk.window_size(windows[0]) == (178, 142), 5))
        return proc, windows[0]

    def start_again(self, desk):
        self.assertEqual(desk.start_levora().wait(10), 0, "the second start did not end")

    def assert_in_front(self, desk, window):
        self.assertTrue(wait_for(lambda: desk.window_state(window) == "Normal", 5), "the window did not come back")
        self.assertTrue(wait_for(lambda: desk.active_window() == int(window, 16), 5), "the window is not in front")

    def test_without_a_tray_the_window_waits_on_the_task_bar_and_a_second_start_brings_it_back(self):
        with PrivateDesktop(tray=None) as desk:
            proc, window = self.start(desk)
            self.assertTrue(wait_for(lambda: desk.window_state(window) == "Normal", 5))
            desk.run(["wmctrl", "-c", "Levora"])  # the close box
            self.assertTrue(wait_for(lambda: desk.window_state(window) == "Iconic", 5), "not minimised")
            self.assertFalse(wait_for(lambda: desk.window_state(window) != "Iconic", 1), "hidden after all")
            self.assertIsNone(proc.poll())

            # A task bar brings it back by asking the window manager to activate it;
            # Levora notices, so the close box minimises it again.
            desk.run(["wmctrl", "-i", "-a", window])
            self.assertTrue(wait_for(lambda: desk.window_state(window) == "Normal", 5), "not brought back")
            desk.run(["wmctrl", "-c", "Levora"])
            self.assertTrue(wait_for(lambda: desk.window_state(window) == "Iconic", 5), "not minimised again")

            # The close box marked the setting to start minimised: the next start
            # minimises it again instead of hiding it.
            self.assertEqual(desk.stop(proc), 0)
            proc, window = self.start(desk)
            self.assertTrue(wait_for(lambda: desk.window_state(window) == "Iconic", 5), "not minimised at start")

            self.start_again(desk)
            self.assert_in_front(desk, window)
            self.assertEqual(desk.stop(proc), 0)

    def test_a_second_start_brings_the_window_out_of_the_tray_and_a_tray_that_goes_gives_it_back(self):
        with PrivateDesktop() as desk:
            proc, window = self.start(desk)
            desk.run(["wmctrl", "-c", "Levora"])
            self.assertTrue(wait_for(lambda: not desk.managed_windows("Levora"), 5), "not hidden in the tray")
            self.start_again(desk)
            self.assert_in_front(desk, window)

            # In the tray again, the tray host ends: the window returns to the task bar,
            # and goes back into the tray when a tray host runs again.
            desk.run(["wmctrl", "-c", "Levora"])
            self.assertTrue(wait_for(lambda: not desk.managed_windows("Levora"), 5), "not hidden in the tray")
            desk.trayer.terminate()
            desk.trayer.wait(5)
            self.assertTrue(wait_for(lambda: desk.window_state(window) == "Iconic", 5), "lost with the tray")
            desk.start_trayer()
            self.assertTrue(wait_for(lambda: not desk.managed_windows("Levora"), 5), "the new tray is not used")
            self.assertEqual(desk.stop(proc), 0)


if __name__ == "__main__":
    unittest.main()

"""Levora's tray icon as a StatusNotifierItem, the kind KDE Plasma, GNOME's
AppIndicator extension and Wayland panels show, seen by a watcher and host of
the tests' own on a private session bus."""
import base64
import unittest

from harness import PrivateDesktop, wait_for

CYAN = b"\xff\x00\xe3\xe3"  # the volume bar, as ARGB in network byte order


def bar_rows(pixmaps):
    """Rows of the 16 x 16 icon that hold the cyan volume bar."""
    width, height, data = next(p for p in pixmaps if p[0] == 16)
    pixels = base64.b64decode(data)
    rows = [pixels[y * width * 4:(y + 1) * width * 4] for y in range(height)]
    return sum(1 for row in rows if CYAN in [row[i:i + 4] for i in range(0, len(row), 4)])


def labels(node):
    """The labels of a menu layout, depth first."""
    own = [node["props"]["label"]] if "label" in node["props"] else []
    return own + [label for child in node["children"] for label in labels(child)]


def find(node, label):
    if node["props"].get("label") == label:
        return node
    return next((hit for child in node["children"] if (hit := find(child, label))), None)


class StatusNotifier(unittest.TestCase):
    def item(self, desk):
        """What the host shows of Levora's item, or None while there is none."""
        items = desk.tray_request(op="items")["items"]
        self.assertLessEqual(len(items), 1)
        return items[0] if items and items[0]["props"] else None

    def tip(self, item):
        _icon, _pixmaps, title, text = item["props"]["ToolTip"]
        return text or title

    def hide_in_tray(self, desk):
        desk.run(["wmctrl", "-c", "Levora"])
        self.assertTrue(wait_for(lambda: not desk.windows("Levora"), 5), "the window stayed")
        item = wait_for(lambda: self.item(desk), 5)
        self.assertIsNotNone(item, "no item registered")
        return item

    def test_the_item_shows_the_volume_restores_the_window_and_its_menu_ends_levora(self):
        with PrivateDesktop(tray="sni") as desk:
            desk.pactl("set-sink-volume", "levora_test", "65536")  # 100 %
            proc = desk.start_levora()
            self.assertTrue(wait_for(lambda: desk.windows("Levora"), 15), "Levora's window did not appear")
            self.assertIsNone(self.item(desk), "an item while the window is on the desktop")

            item = self.hide_in_tray(desk)
            item = wait_for(lambda: (i := self.item(desk)) and self.tip(i) == "Levora (設定１)(100%)" and i, 5)
            self.assertTrue(item, "tip: %r" % self.tip(self.item(desk)))
            self.assertEqual(bar_rows(item["props"]["IconPixmap"]), 14)

            # 25 % in PulseAudio's cubic scale is 1 % of the amplitude.
            desk.pactl("set-sink-volume", "levora_test", "16384")
            low = wait_for(lambda: (i := self.item(desk)) and self.tip(i) == "Levora (設定１)(1%)" and i, 5)
            self.assertTrue(low, "the tip did not follow the volume")
            self.assertEqual(bar_rows(low["props"]["IconPixmap"]), 1)

            self.assertEqual(desk.tray_request(op="activate", item=item["id"]), {"ok": True})
            self.assertTrue(wait_for(lambda: desk.windows("Levora"), 5), "Activate did not restore the window")
            self.assertTrue(wait_for(lambda: self.item(desk) is None, 5), "the item stayed")

            item = self.hide_in_tray(desk)
            menu = desk.tray_request(op="menu", item=item["id"])["layout"]
            self.assertEqual(labels(menu)[0], "Levoraを表示(_D)")
            for label in ("音源(_U)", "ループバック(_L)", "ミュート(_M)", "設定名変更(_N)", "_English"):
                self.assertIn(label, labels(menu))
            self.assertEqual(desk.tray_request(op="click", item=item["id"], id=find(menu, "終了(_X)")["id"]),
                             {"ok": True})
            self.assertEqual(proc.wait(10), 0)
            self.assertEqual(desk.sink_volume(), 65536, "the start volume was not given back")

    def test_a_host_that_comes_after_the_start_is_used_and_one_that_goes_gives_the_window_back(self):
        with PrivateDesktop(tray=None) as desk:
            desk.start_session_bus()
            proc = desk.start_levora()
            self.assertTrue(wait_for(lambda: desk.managed_windows("Levora"), 15), "Levora's window did not appear")
            window = desk.managed_windows("Levora")[0]
            self.assertTrue(wait_for(lambda: desk.window_size(window) == (178, 142), 5))
            desk.run(["wmctrl", "-c", "Levora"])
            self.assertTrue(wait_for(lambda: desk.window_state(window) == "Iconic", 5), "not minimised")

            desk.start_status_notifier_host()
            self.assertTrue(wait_for(lambda: self.item(desk), 5), "no item registered")
            self.assertTrue(wait_for(lambda: not desk.managed_windows("Levora"), 5), "still on the task bar")

            # The panel ends (or restarts): the window returns to the task bar, and
            # to the panel once it is back.
            desk.tray_host.terminate()
            desk.tray_host.wait(5)
            self.assertTrue(wait_for(lambda: desk.window_state(window) == "Iconic", 5), "lost with the panel")
            desk.start_status_notifier_host()
            self.assertTrue(wait_for(lambda: self.item(desk), 5), "no item registered again")
            self.assertTrue(wait_for(lambda: not desk.managed_windows("Levora"), 5), "still on the task bar")
            self.assertEqual(desk.stop(proc), 0)


if __name__ == "__main__":
    unittest.main()

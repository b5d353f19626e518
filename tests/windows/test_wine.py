"""levora.exe, the Windows build, under Wine on the private desktop and sound
server of the end-to-end tests: Wine's waveIn records the private server's
default source (the null sink's monitor), its registry holds the settings,
and its endpoint volume takes what Levora decides without passing it on to
the sink, so the decisions are read from Levora's log."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import PrivateDesktop, wait_for, write_reg  # noqa: E402
from test_graphs import check_tone_drawn, make_tone, screenshot, tone_lit  # noqa: E402

BUILD = os.environ.get("LEVORA_WINDOWS_BUILD", os.path.join(os.path.dirname(__file__), "../../build-windows"))
EXE = os.path.join(BUILD, "Levora", "levora.exe")
KEY = r"HKEY_CURRENT_USER\Software\Brightfen\Levora"
SETTING = KEY + r"\SETTING"


class WineDesktop:
    """A private desktop with a Wine prefix of its own, copied from one made once."""

    template = None

    @classmethod
    def make_template(cls):
        cls.template = tempfile.mkdtemp(prefix="levora-wine-")
        env = dict(os.environ, WINEPREFIX=os.path.join(cls.template, "prefix"), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        env.pop("DISPLAY", None)
        subprocess.run(["wineboot", "-i"], env=env, capture_output=True, timeout=300, check=True)
        subprocess.run(["wineserver", "-w"], env=env, timeout=120)

    @classmethod
    def drop_template(cls):
        shutil.rmtree(cls.template, ignore_errors=True)

    def __enter__(self):
        self.desk = PrivateDesktop(tray=None).__enter__()
        prefix = os.path.join(self.desk.dir, "wine")
        shutil.copytree(os.path.join(self.template, "prefix"), prefix, symlinks=True)
        self.desk.env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                             QT_LOGGING_RULES="levora.*=true", QT_FORCE_STDERR_LOGGING="1")
        # waveIn records the default source: what the null sink plays.
        self.desk.pactl("set-default-source", "levora_test.monitor")
        return self

    def __exit__(self, *exc):
        subprocess.run(["wineserver", "-k"], env=self.desk.env, capture_output=True, timeout=30)
        self.desk.__exit__(*exc)

    def wine(self, *args, timeout=60):
        return subprocess.run(["wine", *args], env=self.desk.env, capture_output=True, text=True,
                              timeout=timeout)

    def start_levora(self):
        self.log = os.path.join(self.desk.dir, "levora-%d.log" % len(self.desk.procs))
        with open(self.log, "w") as log:
            return self.desk.spawn(["wine", EXE], stdout=log, stderr=subprocess.STDOUT)

    def log_text(self):
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return log.read()

    def window(self):
        return wait_for(lambda: self.desk.windows("Levora"), 60)

    def end_levora(self, proc):
        """Asks Levora to close, as Windows does at a normal end, and gives its exit code."""
        self.wine("taskkill", "/IM", "levora.exe")
        return proc.wait(30)

    def registry(self, key):
        """{name: (type, data)} of the key's values, as `reg query` lists them."""
        out = self.wine("reg", "query", key).stdout
        return {m.group(1): (m.group(2), m.group(3).strip())
                for m in re.finditer(r"^\s{4}(.*?)\s{4}(REG_\w+)\s{4}(.*)$", out, re.M)}


@unittest.skipUnless(os.path.exists(EXE), "no Windows build (make windows)")
class Wine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        WineDesktop.make_template()

    @classmethod
    def tearDownClass(cls):
        WineDesktop.drop_template()

    def test_one_instance_shows_its_window_and_a_second_start_ends(self):
        with WineDesktop() as wine:
            proc = wine.start_levora()
            windows = wine.window()
            self.assertTrue(windows, "Levora's window did not appear:\n" + wine.log_text())
            width, height, rows = screenshot(wine.desk, windows[0])
            self.assertGreater(len({pixel for row in rows for pixel in row}), 4, "the window is blank")

            second = wine.start_levora()
            self.assertEqual(second.wait(60), 0)
            self.assertEqual(wine.desk.windows("Levora"), windows)
            self.assertIsNone(proc.poll(), "the first Levora ended")
            self.assertEqual(wine.end_levora(proc), 0)

    def test_played_sound_is_captured_drawn_and_levelled_through_the_endpoint(self):
        with WineDesktop() as wine:
            tone = make_tone(wine.desk.dir, seconds=20)
            proc = wine.start_levora()
            windows = wine.window()
            self.assertTrue(windows, wine.log_text())
            wine.desk.play(tone)
            rows = None

            def tone_shown():
                nonlocal rows
                rows = screenshot(wine.desk, windows[0])[2]
                return tone_lit(rows)

            self.assertTrue(wait_for(tone_shown, 20, interval=0.5), "the 1K band's bars are not lit")
            check_tone_drawn(self, rows)
            # A loud tone makes Levora turn the volume down; Wine's endpoint takes
            # the levels for this process only (or refuses them), so the log tells.
            levels = lambda: [float(v) for v in re.findall(r"endpoint volume set to ([0-9.]+)", wine.log_text())]
            self.assertTrue(wait_for(lambda: levels() and min(levels()) < 1.0, 20),
                            "no decided volume reached the endpoint:\n" + wine.log_text())
            self.assertEqual(wine.end_levora(proc), 0)

    def test_settings_are_kept_in_the_registry_and_a_linux_export_imports(self):
        with WineDesktop() as wine:
            proc = wine.start_levora()
            self.assertTrue(wine.window(), wine.log_text())
            self.assertEqual(wine.end_levora(proc), 0)
            saved = wine.registry(SETTING)
            self.assertEqual(saved.get("設定番号"), ("REG_DWORD", "0x0"), saved)

            # The file a Linux Levora keeps, setting 3 current, imported with regedit.
            linux = os.path.join(wine.desk.dir, "levora.reg")
            write_reg(linux, "Windows Registry Editor Version 5.00\n\n[%s]\n\"設定番号\"=dword:00000002\n"
                             "\"Kept\"=\"yes\"\n" % SETTING)
            wine.wine("regedit", "/S", linux)
            proc = wine.start_levora()
            self.assertTrue(wine.window(), wine.log_text())
            self.assertEqual(wine.end_levora(proc), 0)
            saved = wine.registry(SETTING)
            self.assertEqual(saved.get("設定番号"), ("REG_DWORD", "0x2"), saved)
            self.assertEqual(saved.get("Kept"), ("REG_SZ", "yes"))

    def test_loopback_fails_as_under_wine_and_levora_runs_on(self):
        with WineDesktop() as wine:
            wine.wine("reg", "add", SETTING, "/v", "SOUNDSOURCETYPE", "/t", "REG_DWORD", "/d", "1", "/f")
            proc = wine.start_levora()
            self.assertTrue(wine.window(), wine.log_text())
            said = lambda: re.search(r"loopback capture cannot open: .*capture client", wine.log_text())
            self.assertTrue(wait_for(said, 20), wine.log_text())
            time.sleep(3)
            self.assertIsNone(proc.poll(), "Levora ended after the loopback failed")
            self.assertEqual(wine.end_levora(proc), 0)


if __name__ == "__main__":
    unittest.main()

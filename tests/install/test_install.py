"""`cmake --install` of the build into a private prefix, as a packager does it:
the menu entry, icon, software centre entry and help pages where the desktop and
Levora look for them, and the installed levora answering --version and --help."""
import os
import shutil
import socket
import subprocess
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BUILD_DIR = os.environ.get("LEVORA_BUILD_DIR", os.path.join(SOURCE_DIR, "build"))
VERSION = os.environ.get("LEVORA_VERSION", "")
RELEASE_DATE = os.environ.get("LEVORA_RELEASE_DATE", "")
APP_ID = os.environ.get("LEVORA_APP_ID", "")


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="levora-install-")
        cls.prefix = os.path.join(cls.dir, "usr")
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", cls.prefix],
                       check=True, capture_output=True, text=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def installed(self, *path):
        return os.path.join(self.prefix, *path)

    def test_the_binary_entry_and_icon_are_installed_and_nothing_starts_at_login(self):
        self.assertTrue(os.access(self.installed("bin", "levora"), os.X_OK))
        entry = self.installed("share", "applications", APP_ID + ".desktop")
        result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(entry, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("\nExec=levora\n", text)
        self.assertIn("\nIcon=%s\n" % APP_ID, text)
        icon = ElementTree.parse(self.installed("share", "icons", "hicolor", "scalable", "apps", APP_ID + ".svg"))
        self.assertEqual(icon.getroot().tag, "{http://www.w3.org/2000/svg}svg")
        self.assertTrue(os.path.isfile(self.installed("share", "man", "man1", "levora.1")))
        self.assertFalse(os.path.exists(self.installed("etc")), "an autostart entry was installed by default")

    def test_the_software_centre_entry_is_valid_and_names_this_version(self):
        metainfo = self.installed("share", "metainfo", APP_ID + ".metainfo.xml")
        result = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        component = ElementTree.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), APP_ID + ".desktop")
        release = component.find("releases/release")
        self.assertEqual((release.get("version"), release.get("date")), (VERSION, RELEASE_DATE))
        # The package's version and date are written by hand in debian/changelog.
        changelog = os.path.join(SOURCE_DIR, "debian", "changelog")
        fields = {field: subprocess.run(["dpkg-parsechangelog", "-l", changelog, "-S", field],
                                        check=True, capture_output=True, text=True).stdout.strip()
                  for field in ("Version", "Timestamp")}
        self.assertEqual(fields["Version"], VERSION, "debian/changelog needs an entry for this version")
        self.assertEqual(time.strftime("%Y-%m-%d", time.gmtime(int(fields["Timestamp"]))), RELEASE_DATE)

    def test_the_help_pages_are_where_the_installed_program_looks(self):
        # Help looks beside the program: bin/../share/levora/help/<language>/index.html.
        help_folder = os.path.join(os.path.dirname(self.installed("bin", "levora")), "..", "share", "levora", "help")
        for language in ("en", "ja"):
            with self.subTest(language):
                with open(os.path.join(help_folder, language, "index.html"), encoding="utf-8") as f:
                    page = f.read()
                self.assertIn('<html lang="%s">' % language, page)
                self.assertIn('href="../help.css"', page)
                self.assertIn("levora.*=true", page)
        self.assertTrue(os.path.isfile(os.path.join(help_folder, "help.css")))

    def test_version_and_help_answer_without_a_window_a_sound_server_or_settings(self):
        home = os.path.join(self.dir, "home")
        os.makedirs(home, mode=0o700, exist_ok=True)
        # A sound server that only listens: any connection attempt would wait here.
        server_path = os.path.join(self.dir, "pulse-native")
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(server_path)
        server.listen(1)
        server.setblocking(False)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
               "XDG_RUNTIME_DIR": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
               "PULSE_SERVER": "unix:" + server_path}  # and no DISPLAY
        try:
            for argument, expected in (("--version", "Levora %s\n" % VERSION), ("--help", "Usage: levora")):
                with self.subTest(argument):
                    result = subprocess.run([self.installed("bin", "levora"), argument], env=env,
                                            capture_output=True, text=True, timeout=10)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertTrue(result.stdout.startswith(expected), result.stdout)
                    self.assertEqual(result.stderr, "")
            with self.assertRaises(BlockingIOError):
                server.accept()
        finally:
            server.close()
        self.assertEqual(os.listdir(home), [], "levora --version/--help left files behind")


if __name__ == "__main__":
    unittest.main()

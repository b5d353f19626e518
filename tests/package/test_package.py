"""Levora's Debian package, built from this tree with scripts/build-deb.sh (which
also runs lintian), installed with apt-get as a user installs it, checked where
it put its files, and removed again, so the machine is left as it was."""
import glob
import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DEB_DIR = os.environ.get("LEVORA_DEB_DIR", os.path.join(SOURCE_DIR, "build", "deb"))
VERSION = os.environ.get("LEVORA_VERSION", "")
APP_ID = os.environ.get("LEVORA_APP_ID", "")
APT = ["apt-get", "-o", "DPkg::Lock::Timeout=120"]


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def installed():
    status = run(["dpkg-query", "-W", "-f=${Status}", "levora"]).stdout
    return status.endswith(" installed")


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        build = run([os.path.join(SOURCE_DIR, "scripts", "build-deb.sh"), DEB_DIR])
        if build.returncode != 0:
            raise AssertionError("building the package failed:\n" + build.stdout[-6000:] + build.stderr[-6000:])
        cls.lintian = build.stdout
        debs = glob.glob(os.path.join(DEB_DIR, "levora_*.deb"))
        if len(debs) != 1:
            raise AssertionError("expected one package in %s, found %s" % (DEB_DIR, debs))
        cls.deb = debs[0]
        # Everything it depends on must be here already: the test installs levora alone.
        plan = run(APT + ["install", "-s", cls.deb], check=True).stdout
        others = [line for line in plan.splitlines() if line.startswith("Inst ") and not line.startswith("Inst levora ")]
        if others:
            raise AssertionError("installing would add other packages (add them to "
                                 "scripts/install-deps.sh):\n" + "\n".join(others))
        result = run(APT + ["install", "-y", cls.deb], env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        if result.returncode != 0:
            raise AssertionError("apt-get install failed:\n" + result.stdout + result.stderr)

    def test_the_package_is_named_after_the_version_and_lintian_found_no_error(self):
        self.assertEqual(os.path.basename(self.deb), "levora_%s_amd64.deb" % VERSION)
        self.assertNotIn("\nE: ", "\n" + self.lintian)

    def test_installed_files_are_where_the_package_says(self):
        listed = set(run(["dpkg", "-L", "levora"], check=True).stdout.split())
        expected = {
            "/usr/bin/levora",
            "/usr/share/applications/%s.desktop" % APP_ID,
            "/usr/share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
            "/usr/share/metainfo/%s.metainfo.xml" % APP_ID,
            "/usr/share/levora/help/help.css",
            "/usr/share/levora/help/en/index.html",
            "/usr/share/levora/help/ja/index.html",
            "/usr/share/man/man1/levora.1.gz",
            "/usr/share/doc/levora/copyright",
        }
        self.assertLessEqual(expected, listed)
        for path in expected:
            with self.subTest(path):
                self.assertTrue(os.path.isfile(path))
        # Help looks beside the program: /usr/bin/../share/levora/help.
        self.assertEqual(os.path.realpath("/usr/bin/../share/levora/help/ja/index.html"),
                         "/usr/share/levora/help/ja/index.html")

    def test_the_installed_program_entry_and_metainfo_work(self):
        result = run(["/usr/bin/levora", "--version"], env={"PATH": "/usr/bin:/bin"}, timeout=10)
        self.assertEqual((result.returncode, result.stdout), (0, "Levora %s\n" % VERSION), result.stderr)
        entry = "/usr/share/applications/%s.desktop" % APP_ID
        result = run(["desktop-file-validate", entry])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        metainfo = "/usr/share/metainfo/%s.metainfo.xml" % APP_ID
        result = run(["appstreamcli", "validate", "--no-net", metainfo])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        release = ElementTree.parse(metainfo).getroot().find("releases/release")
        self.assertEqual(release.get("version"), VERSION)


if __name__ == "__main__":
    if os.geteuid() != 0:
        print("skipped: installing a package needs root (CI runs as root)")
        sys.exit(77)
    if installed():
        print("skipped: a levora package is installed on this machine; the test would replace it")
        sys.exit(77)
    result = unittest.main(exit=False).result
    if installed():
        run(APT + ["remove", "-y", "levora"], env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    # Removed again, and nothing of it left behind.
    left = [path for path in ("/usr/bin/levora", "/usr/share/levora", "/usr/share/doc/levora")
            if os.path.exists(path)]
    if installed() or left:
        print("levora was not removed cleanly: %s" % left, file=sys.stderr)
        sys.exit(1)
    sys.exit(0 if result.wasSuccessful() else 1)

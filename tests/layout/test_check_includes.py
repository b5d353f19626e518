"""The include check refuses each kind of arrow that runs up a layer or across
a back end, and lets the allowed ones pass: one small source tree per case."""
import tempfile
import unittest
from pathlib import Path

from check_includes import check

CASES = [
    # (file, its include, refused)
    ("src/core/volume/A.cpp", '"core/common/Tick.h"', False),
    ("src/core/volume/A.cpp", '"platform/audio/CaptureDevice.h"', True),
    ("src/core/volume/A.cpp", "<QString>", True),
    ("src/core/volume/A.cpp", "<unistd.h>", True),
    ("src/platform/audio/A.cpp", '"core/common/Tick.h"', False),
    ("src/platform/audio/A.cpp", '"platform/audio/pulse/PulseCaptureStream.h"', True),
    ("src/platform/audio/A.cpp", '"app/main/MainWindow.h"', True),
    ("src/platform/audio/A.cpp", "<pulse/context.h>", True),
    ("src/platform/audio/A.cpp", "<sys/stat.h>", True),
    ("src/platform/audio/pulse/A.cpp", '"platform/audio/CaptureStream.h"', False),
    ("src/platform/audio/pulse/A.cpp", '"platform/pulse/PulseConnection.h"', False),
    ("src/platform/audio/pulse/A.cpp", "<pulse/context.h>", False),
    ("src/platform/audio/pulse/A.cpp", '"platform/common/posix/UniqueFd.h"', True),
    ("src/platform/audio/pulse/A.cpp", "<X11/Xlib.h>", True),
    ("src/platform/keys/x11/A.cpp", "<X11/Xlib.h>", False),
    ("src/app/main/MainWindowA.cpp", '"platform/keys/KeyState.h"', False),
    ("src/app/main/MainWindowA.cpp", '"platform/keys/x11/X11KeyState.h"', True),
    ("src/app/main/main.cpp", '"platform/keys/x11/X11KeyState.h"', True),
    ("src/app/main/posix/Backends.cpp", '"platform/keys/x11/X11KeyState.h"', False),
    ("src/app/main/windows/Backends.cpp", '"platform/keys/windows/WindowsKeyState.h"', False),
    ("src/platform/keys/windows/A.cpp", "<windows.h>", False),
    ("src/platform/keys/windows/A.cpp", '"platform/common/posix/UniqueFd.h"', True),
    ("src/platform/keys/A.cpp", "<windows.h>", True),
    ("src/app/main/MainWindowA.cpp", "<mmsystem.h>", True),
    ("src/app/main/MainWindowA.cpp", "<X11/Xlib.h>", True),
    ("src/app/menus/A.cpp", '"app/main/MainWindow.h"', False),
    ("src/app/dialogs/A.cpp", '"app/main/MainWindow.h"', True),
    ("src/app/recording/A.cpp", '"app/main/MainWindow.h"', True),
    ("src/app/dialogs/A.cpp", '"app/menus/MenuTexts.h"', True),
    ("src/app/dialogs/A.cpp", '"app/common/MessageBox.h"', False),
    ("tools/levora-sim/A.cpp", '"core/volume/DecideVolume.h"', False),
    ("tools/levora-sim/A.cpp", '"platform/audio/CaptureDevice.h"', True),
]


class CheckIncludes(unittest.TestCase):
    def test_each_arrow_is_refused_or_let_pass(self):
        for path, include, refused in CASES:
            with self.subTest(path=path, include=include), tempfile.TemporaryDirectory() as root:
                source = Path(root, path)
                source.parent.mkdir(parents=True)
                source.write_text("#include %s\n" % include)
                (Path(root) / "src").mkdir(exist_ok=True)
                (Path(root) / "tools").mkdir(exist_ok=True)
                found, _ = check(Path(root))
                self.assertEqual(bool(found), refused, found)


if __name__ == "__main__":
    unittest.main()

"""Resting while nothing plays, end to end: on a sound server that suspends idle
outputs, Levora stops capturing while nothing plays so that the output suspends,
captures again for the next sound and levels it as before, and a pause clears
the learning as any silence does."""
import os
import time
import unittest

from harness import SOUND_SERVER, PrivateDesktop, wait_for
from test_levelling import PROGRAMME, LevellingCase

# Setting 1 reacts at its fastest and learns (AI on); the source is filled in.
SETTINGS = """Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]
"SOUNDSOURCETYPE"=dword:%08x
"FORCEVOLCTRLDIFF"=dword:00000019
"反応速度"=dword:00000000
"上り反応速度"=dword:00000000
"AI01"="1"
"""

SOURCES = {"loopback": 1, "stereo mixer": 0}
LOUD = [part for part in PROGRAMME if part[0] == "loud"]
# PulseAudio suspends after the module's timeout (1 s here), PipeWire's session
# manager after 5 s; Levora first hears about 2 s of silence (the silent time).
SUSPEND_WITHIN_S = 20 if SOUND_SERVER == "pipewire" else 10


class Idle(LevellingCase):
    def sink_state(self, desk):
        for line in desk.pactl("list", "sinks", "short").splitlines():
            fields = line.split("\t")
            if fields[1] == "levora_test":
                return fields[-1].strip()
        return None

    def test_the_output_suspends_while_nothing_plays_and_the_next_loud_passage_is_levelled(self):
        for source, source_type in SOURCES.items():
            with self.subTest(source=source), PrivateDesktop() as desk:
                if SOUND_SERVER != "pipewire":
                    desk.pactl("load-module", "module-suspend-on-idle", "timeout=1")
                desk.env["QT_LOGGING_RULES"] = "levora.audio=true;levora.volume=true"
                loud = dict(self.make_programme(desk.dir, LOUD))["loud"]
                levora = self.start_levora_at_full_volume(desk, SETTINGS % source_type)
                log_path = os.path.join(desk.dir, "levora-%d.log" % desk.procs.index(levora))

                def log():
                    with open(log_path) as f:
                        return f.read()

                suspended = lambda: self.sink_state(desk) == "SUSPENDED"
                self.assertTrue(wait_for(suspended, SUSPEND_WITHIN_S),
                                "%s with Levora running; log:\n%s" % (self.sink_state(desk), log()))
                self.assertIn("capture rests: nothing plays", log())

                start = desk.sink_amplitude()
                player = desk.play(loud)
                volumes = []
                while player.poll() is None:
                    volumes.append(desk.sink_amplitude())
                    time.sleep(0.05)
                self.assertIn("capture resumed: something plays", log())
                self.assertLess(min(volumes), start * 0.6, "the volume did not fall on the loud passage")

                self.assertTrue(wait_for(suspended, SUSPEND_WITHIN_S),
                                "%s after the passage; log:\n%s" % (self.sink_state(desk), log()))
                after = log().split("capture resumed: something plays", 1)[1]
                self.assertIn("learning cleared after the silent time", after)
                self.assertLess(after.index("learning cleared after the silent time"),
                                after.index("capture rests: nothing plays"))
                self.assertEqual(desk.stop(levora), 0)


if __name__ == "__main__":
    unittest.main()

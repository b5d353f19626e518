"""Talk after loud music end to end: the real levora binary with loopback capture
takes the volume down for loud music and raises quiet talk again afterwards,
as heard on the sink's monitor."""
import os
import subprocess
import unittest

from harness import PrivateDesktop
from test_levelling import LevellingCase, settled_gap, short_term_loudness

# Loopback capture, target -50 dB, default speeds.
SETTINGS = """Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]
"SOUNDSOURCETYPE"=dword:00000001
"最大平均音量１"=dword:ffffffce
"""

SECONDS = 30
MUSIC = [("music", SECONDS, ["sine", "220", "sine", "330", "tremolo", "3", "30", "gain", "-n", "-3"])]
TALK = ("Good evening. Here is the news. The council met today to talk about the new bridge over the river, "
        "and after a long debate the members agreed to spend more on repairs next year.")


class TalkAfterLoudMusic(LevellingCase):
    def make_talk(self, folder):
        """Speech about 31 LU below the music, as a quiet programme after a loud one."""
        raw = os.path.join(folder, "talk-raw.wav")
        path = os.path.join(folder, "talk.wav")
        subprocess.run(["espeak-ng", "-v", "en", "-s", "150", "-w", raw, TALK], check=True)
        subprocess.run(["sox", raw, "-r", "48000", "-c", "2", "-b", "16", path, "pad", "0", "0.6", "repeat", "9",
                        "trim", "0", str(SECONDS), "gain", "-n", "-24"], check=True)
        return "talk", path

    def test_quiet_talk_is_raised_again_after_loud_music(self):
        with PrivateDesktop() as desk:
            parts = self.make_programme(desk.dir, MUSIC) + [self.make_talk(desk.dir)]
            levora = self.start_levora_at_full_volume(desk, SETTINGS)

            levelled = os.path.join(desk.dir, "levelled.wav")
            recorder, recording_start = self.record(desk, levelled)
            part_starts = self.play(desk, parts)
            recorder.terminate()
            recorder.wait()
            self.assertEqual(desk.stop(levora), 0)

            gap = settled_gap(short_term_loudness(levelled), recording_start, part_starts, "music", "talk", SECONDS)
            print("\nshort-term loudness, music minus the talk after it once settled: %.1f LU" % gap)
            self.assertLess(gap, 16, "the talk was not raised again after the music")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""How steady Levora keeps a realistic programme: talk at a low level, loud
music, a pause, talk, a short loud beep, medium music, a loud spoken advert,
talk. The programme is generated with espeak-ng and sox, levelled by
levora-sim at a few targets with the default speeds, AI off and on, and
measured by levora-sim's EBU R128 report. ffmpeg's dynaudnorm and loudnorm
run over the same programme for comparison when ffmpeg is present.

Usage: levelling_steadiness.py LEVORA_SIM [--keep DIR]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

RATE = 48000
TARGETS = [-32, -44, -52]

TALK = ("Good evening. Here is the news for this evening. The council met today to discuss the new bridge "
        "over the river, and after a long debate the members agreed to spend more on repairs next year. "
        "In other news, the weather will stay mild for the rest of the week, with some rain on Thursday "
        "and sunshine at the weekend. And finally, the local library has opened a new reading room for "
        "children, which will be open every afternoon.")
ADVERT = ("Big sale! Everything must go! This weekend only, save up to half on sofas, beds and tables! "
          "Come down today, bring the whole family, and do not miss the deal of the year!")

# (name, seconds, what, peak level in dB): from about -45 LUFS (the low talk)
# to about -15 LUFS (the loud music and the advert)
PROGRAMME = [
    ("talk-low", 40, "talk", -29),
    ("music-loud", 45, "music", -5),
    ("pause", 5, "silence", 0),
    ("talk", 40, "talk", -14),
    ("beep", 2, "beep", -18),
    ("music-medium", 45, "music", -14),
    ("advert", 30, "advert", 0),
    ("talk-end", 40, "talk", -16),
]

SUMMARY = {
    "spread of segment medians": "settled spread",
    "spread of integrated loudness": "integrated spread",
    "short-term range 10-95 %": "short-term 10-95 %",
}


def sox(*args):
    # -R: the same noise and dither on every run, so runs compare.
    subprocess.run(["sox", "-R", *args], check=True, stderr=subprocess.DEVNULL)


def speech(folder, name, text, speed, seconds, level):
    raw = os.path.join(folder, name + "-raw.wav")
    subprocess.run(["espeak-ng", "-v", "en", "-s", str(speed), "-w", raw, text], check=True)
    # Repeat the text until the segment is full; a short breath between takes.
    path = os.path.join(folder, name + ".wav")
    sox(raw, "-r", str(RATE), "-c", "2", "-b", "16", path, "pad", "0", "0.6", "repeat", "9",
        "trim", "0", str(seconds), "gain", "-n", str(level))
    return path


def music(folder, name, seconds, level):
    """A two-second bar (plucked arpeggio, a slow chord pad, a noise beat) repeated."""
    notes = []
    for i, step in enumerate([0, 4, 7, 12, 7, 4, 0, -5]):
        note = os.path.join(folder, "%s-note%d.wav" % (name, i))
        sox("-n", "-r", str(RATE), "-c", "2", "-b", "16", note, "synth", "0.25", "pluck",
            "%.2f" % (330 * 2 ** (step / 12)))
        notes.append(note)
    melody = os.path.join(folder, name + "-melody.wav")
    sox(*notes, melody)
    pad = os.path.join(folder, name + "-pad.wav")
    sox("-n", "-r", str(RATE), "-c", "2", "-b", "16", pad, "synth", "2", "sine", "110", "sine", "165",
        "tremolo", "2", "40", "gain", "-6")
    hit = os.path.join(folder, name + "-hit.wav")
    sox("-n", "-r", str(RATE), "-c", "2", "-b", "16", hit, "synth", "0.08", "pinknoise", "fade", "0",
        "0.08", "0.07", "pad", "0", "0.42")
    beat = os.path.join(folder, name + "-beat.wav")
    sox(hit, hit, hit, hit, beat)
    bar = os.path.join(folder, name + "-bar.wav")
    sox("-m", melody, pad, beat, bar)
    path = os.path.join(folder, name + ".wav")
    sox(bar, path, "repeat", str(int(seconds / 2)), "trim", "0", str(seconds), "gain", "-n", str(level))
    return path


def segment_sound(folder, name, seconds, what, level):
    path = os.path.join(folder, name + ".wav")
    if what == "talk":
        return speech(folder, name, TALK, 150, seconds, level)
    if what == "advert":
        return speech(folder, name, ADVERT, 190, seconds, level)
    if what == "music":
        return music(folder, name, seconds, level)
    if what == "beep":
        sox("-n", "-r", str(RATE), "-c", "2", "-b", "16", path, "synth", str(seconds), "sine", "1000",
            "gain", "-n", str(level))
    else:
        sox("-n", "-r", str(RATE), "-c", "2", "-b", "16", path, "trim", "0", str(seconds))
    return path


def make_programme(folder):
    """The programme and its segment list. The pause and the beep are listed as
    comments: the figures judge the talk and music the ear settles on, while
    the beep and the pause test the levelling around them."""
    parts, lines, start = [], [], 0
    for name, seconds, what, level in PROGRAMME:
        parts.append(segment_sound(folder, name, seconds, what, level))
        measured = what not in ("silence", "beep")
        lines.append("%s%s %d %d\n" % ("" if measured else "# ", name, start, start + seconds))
        start += seconds
    programme = os.path.join(folder, "programme.wav")
    sox(*parts, programme)
    segments = os.path.join(folder, "segments.txt")
    with open(segments, "w") as f:
        f.writelines(lines)
    return programme, segments


def report(sim, wav, segments, *options):
    """The three figures of levora-sim's report: {figure: (input, levelled)}."""
    out = subprocess.run([sim, wav, "--report", segments, *options], check=True, capture_output=True,
                         text=True).stdout
    figures = {}
    for line in out.splitlines():
        for label, figure in SUMMARY.items():
            if line.startswith(label):
                figures[figure] = tuple(line[len(label):].split())
    return figures


def ffmpeg(programme, folder, name, filters):
    path = os.path.join(folder, name + ".wav")
    subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", programme, "-af", filters,
                    "-ar", str(RATE), "-c:a", "pcm_s16le", path], check=True)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("sim", help="the levora-sim binary")
    parser.add_argument("--keep", help="keep the programme and its segment list in this folder")
    args = parser.parse_args()
    for tool in ("sox", "espeak-ng"):
        if shutil.which(tool) is None:
            sys.exit("levelling_steadiness: %s is needed to make the programme" % tool)

    with tempfile.TemporaryDirectory(prefix="levora-steadiness-") as folder:
        programme, segments = make_programme(folder)
        rows = []
        for target in TARGETS:
            for ai in (False, True):
                figures = report(args.sim, programme, segments, "--target", str(target), *(["--ai"] if ai else []))
                if not rows:
                    rows.append(("unlevelled", {k: v[0] for k, v in figures.items()}))
                rows.append(("levora %d dB, AI %s" % (target, "on" if ai else "off"),
                             {k: v[1] for k, v in figures.items()}))
        if shutil.which("ffmpeg"):
            for name, filters in [("dynaudnorm", "dynaudnorm"), ("loudnorm", "loudnorm=I=-23:LRA=7:TP=-2")]:
                figures = report(args.sim, ffmpeg(programme, folder, name, filters), segments)
                rows.append(("ffmpeg " + name, {k: v[0] for k, v in figures.items()}))
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            shutil.copy(programme, args.keep)
            shutil.copy(segments, args.keep)

    seconds = sum(p[1] for p in PROGRAMME)
    print("\nLevelling steadiness over a %d:%02d programme (LU, smaller is steadier; default speeds)"
          % (seconds // 60, seconds % 60))
    header = ["run"] + list(SUMMARY.values())
    print("| %-24s | %s |" % (header[0], " | ".join("%18s" % h for h in header[1:])))
    print("|%s|%s|" % ("-" * 26, "|".join("-" * 20 for _ in header[1:])))
    for name, figures in rows:
        print("| %-24s | %s |" % (name, " | ".join("%18s" % figures.get(h, "-") for h in header[1:])))


if __name__ == "__main__":
    main()

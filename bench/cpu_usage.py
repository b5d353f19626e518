#!/usr/bin/env python3
"""What Levora costs while it runs: its whole-process CPU and wake-ups beside
those of a plain capture client (parec --latency-msec=10), and its resident
memory at the start and the end of each case.

Runs on a private desktop (PulseAudio with a null sink and module-suspend-on-idle,
Xvfb with trayer) and measures, side by side in one run:

  1. levelling a programme of quiet and loud passages, window shown, beside
     parec recording a twin sink that plays the same programme (each client
     measured on its own);
  2. the same, after the window was closed into the tray;
  3. nothing playing, hidden in the tray: Levora alone, and the state of the
     output that the sound server reports (SUSPENDED once it may rest).

Wake-ups are voluntary context switches (/proc/PID/task/*/status), summed over
Levora's threads and listed per thread beside its CPU.

    bench/cpu_usage.py [path/to/levora]

Environment:
    LEVORA_SOAK=1        measure case 1 for 30 minutes instead of 60 seconds,
                         printing the resident memory every 10 s (no other case)
    LEVORA_BENCH_SECONDS measure each case for this many seconds
    LEVORA_BENCH_SAME_MONITOR=1  also measure parec on the very monitor Levora
                         records (the server then hands Levora's stream a piece
                         every 10 ms too: what a short-latency recorder beside
                         Levora costs it)
    LEVORA_BENCH_SOURCE  "loopback" (default) or "mixer"
    LEVORA_SOUND_SERVER  "pulseaudio" (default) or "pipewire"
"""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import harness  # noqa: E402
from harness import PrivateDesktop, wait_for, write_reg  # noqa: E402

SETTINGS = """Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]
"SOUNDSOURCETYPE"=dword:%08x
"""

# A warbling tone, quiet and loud in turn, so the volume keeps moving.
PASSAGES = [["sine", "440", "tremolo", "3", "20", "gain", "-38"],
            ["sine", "660", "tremolo", "5", "40", "gain", "-8"]]
PASSAGE_SECONDS = 10
WARM_UP_SECONDS = 3
# After the playback stops: the server suspends the idle sink after a second, and
# Levora gets a few more to notice.
SETTLE_SECONDS = 5
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
PAGE_KIB = os.sysconf("SC_PAGE_SIZE") // 1024
LONG_RUN = os.environ.get("LEVORA_SOAK") == "1"
TWIN_SINK = "levora_twin"
LEVORA_SINK = "levora_test"


def cpu_seconds(pid):
    """User and system time of the whole process (all its threads)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def threads_now(pid):
    """Each thread by id: (name, CPU seconds, voluntary context switches)."""
    threads = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/stat" % (pid, tid)) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
        except (FileNotFoundError, ProcessLookupError):
            continue
        threads[tid] = (status["Name"].strip(), (int(fields[11]) + int(fields[12])) / CLOCK_TICKS,
                        int(status["voluntary_ctxt_switches"]))
    return threads


def resident_kib(pid):
    with open("/proc/%d/statm" % pid) as f:
        return int(f.read().split()[1]) * PAGE_KIB


def make_programme(folder, seconds):
    parts = []
    for i, synth in enumerate(PASSAGES):
        path = os.path.join(folder, "passage%d.wav" % i)
        subprocess.run(["sox", "-n", "-r", "48000", "-c", "2", "-b", "16", path, "synth",
                        str(PASSAGE_SECONDS), *synth], check=True)
        parts.append(path)
    repeats = int(seconds // (PASSAGE_SECONDS * len(parts))) + 1
    programme = os.path.join(folder, "programme.wav")
    subprocess.run(["sox", *(parts * repeats), programme], check=True)
    return programme


def hide_in_tray(desk):
    """Sends the window's close request through the desktop's window manager; true
    once the window is no longer visible."""
    if not shutil.which("wmctrl"):
        print("  (no wmctrl: cannot send the close request)")
        return False
    desk.run(["wmctrl", "-c", "Levora"], check=False)
    return bool(wait_for(lambda: not desk.windows("Levora"), 3))


def sink_state(desk, sink):
    """The sink's state as the server reports it: RUNNING, IDLE or SUSPENDED."""
    for line in desk.pactl("list", "sinks", "short").splitlines():
        fields = line.split("\t")
        if len(fields) >= 5 and fields[1] == sink:
            return fields[4]
    return "missing"


class Case:
    """One measured case: Levora's figures and, where one ran beside it, parec's."""

    def __init__(self, label, goal):
        self.label = label
        self.goal = goal
        self.levora_cpu = self.parec_cpu = None
        self.wakeups = 0.0
        self.states = []

    def ratio(self):
        return self.levora_cpu / self.parec_cpu if self.parec_cpu else float("inf")


def measure(desk, levora, seconds, case, monitor=None):
    """Measures Levora (and parec on `monitor`, if given) for `seconds`; with no
    monitor the state of Levora's sink is sampled every second."""
    recorder = None
    if monitor:
        recorder = desk.spawn(["parec", "--latency-msec=10", "-d", monitor, "--raw"],
                              stdout=subprocess.DEVNULL)
        time.sleep(WARM_UP_SECONDS)
    start = time.monotonic()
    levora_start = cpu_seconds(levora.pid)
    parec_start = cpu_seconds(recorder.pid) if recorder else 0.0
    threads_start = threads_now(levora.pid)
    rss_start = resident_kib(levora.pid)
    rss_peak = rss_start
    last_print = start
    while time.monotonic() - start < seconds:
        time.sleep(min(1.0, seconds))
        rss_peak = max(rss_peak, resident_kib(levora.pid))
        if not monitor:
            case.states.append(sink_state(desk, LEVORA_SINK))
        if LONG_RUN and time.monotonic() - last_print >= 10:
            last_print = time.monotonic()
            print("  %5.0f s: Levora resident %d KiB" % (last_print - start, resident_kib(levora.pid)),
                  flush=True)
    elapsed = time.monotonic() - start
    case.levora_cpu = (cpu_seconds(levora.pid) - levora_start) / elapsed * 100
    if recorder:
        case.parec_cpu = (cpu_seconds(recorder.pid) - parec_start) / elapsed * 100
        recorder.terminate()
        recorder.wait(5)
    rss_end = resident_kib(levora.pid)
    per_thread = []
    for tid, (name, cpu, woken) in sorted(threads_now(levora.pid).items()):
        _, cpu_then, woken_then = threads_start.get(tid, (name, 0.0, 0))
        per_thread.append((name, (cpu - cpu_then) / elapsed * 100, (woken - woken_then) / elapsed))
    case.wakeups = sum(woken for _, _, woken in per_thread)
    print("%s, %.0f s:" % (case.label, elapsed))
    line = "  Levora %.2f %% of a core, %.1f wake-ups a second" % (case.levora_cpu, case.wakeups)
    if recorder:
        line += "; parec --latency-msec=10 %.2f %%; ratio %.2f" % (case.parec_cpu, case.ratio())
    print(line)
    print("  Levora's threads (CPU, wake-ups a second): " +
          ", ".join("%s %.2f %% %.1f/s" % thread for thread in per_thread))
    if case.states:
        suspended = case.states.count("SUSPENDED")
        print("  Levora's sink: %s at the end, SUSPENDED in %d of %d samples" %
              (case.states[-1], suspended, len(case.states)))
    print("  RSS  Levora %d KiB at start, %d KiB at end (peak %d KiB)" % (rss_start, rss_end, rss_peak),
          flush=True)
    return case


def summary(cases):
    print("\nSummary (goal in brackets):")
    for case in cases:
        if case.parec_cpu is not None:
            figures = "Levora %.2f %%, parec %.2f %%, ratio %.2f" % (case.levora_cpu, case.parec_cpu,
                                                                  case.ratio())
        else:
            figures = "Levora %.3f %%, sink %s" % (case.levora_cpu,
                                                  case.states[-1] if case.states else "?")
        print("  %-34s %s, %.1f wake-ups/s  [%s]" % (case.label, figures, case.wakeups, case.goal))


def main():
    levora_bin = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "levora")
    harness.LEVORA_BIN = os.path.abspath(levora_bin)
    seconds = float(os.environ.get("LEVORA_BENCH_SECONDS", 1800 if LONG_RUN else 60))
    source = 0 if os.environ.get("LEVORA_BENCH_SOURCE") == "mixer" else 1
    same_monitor = os.environ.get("LEVORA_BENCH_SAME_MONITOR") == "1" and not LONG_RUN
    playing_phases = 1 if LONG_RUN else 2 + same_monitor
    play_seconds = (seconds + 2 * WARM_UP_SECONDS) * playing_phases + 10
    source_name = "loopback" if source else "stereo mixer"
    print("Load before the run (uptime): " + subprocess.run(["uptime"], capture_output=True,
                                                          text=True).stdout.strip())

    with PrivateDesktop() as desk:
        os.makedirs(os.path.dirname(desk.settings_file()), mode=0o700)
        write_reg(desk.settings_file(), SETTINGS % source)
        programme = make_programme(desk.dir, play_seconds)
        if harness.SOUND_SERVER != "pipewire":
            # PipeWire suspends idle outputs on its own.
            desk.pactl("load-module", "module-suspend-on-idle", "timeout=1")
        levora = desk.start_levora()
        if not wait_for(lambda: desk.windows("Levora"), 15):
            sys.exit("Levora's window did not appear")
        desk.pactl("load-module", "module-null-sink", "sink_name=" + TWIN_SINK)
        players = [desk.play(programme), desk.spawn(["paplay", "-d", TWIN_SINK, programme])]
        cases = [measure(desk, levora, seconds,
                         Case("levelling, window shown", "ratio <= 1.0"), TWIN_SINK + ".monitor")]
        if same_monitor:
            cases.append(measure(desk, levora, seconds,
                                 Case("levelling, parec on Levora's monitor", "-"),
                                 LEVORA_SINK + ".monitor"))
        if not LONG_RUN:
            if hide_in_tray(desk):
                cases.append(measure(desk, levora, seconds,
                                     Case("levelling, hidden in the tray", "ratio <= 0.7"),
                                     TWIN_SINK + ".monitor"))
                for player in players:
                    player.terminate()
                    player.wait(5)
                time.sleep(SETTLE_SECONDS)
                cases.append(measure(desk, levora, seconds,
                                     Case("nothing playing, hidden",
                                          "<= 0.05 %, <= 5 wake-ups/s, SUSPENDED")))
            else:
                print("Hidden in the tray: the window did not hide on a close request; not measured")
        print("(%s capture, %s)" % (source_name, harness.SOUND_SERVER))
        summary(cases)
        desk.stop(levora)
        print("Load after the run (uptime): " + subprocess.run(["uptime"], capture_output=True,
                                                             text=True).stdout.strip())


if __name__ == "__main__":
    main()

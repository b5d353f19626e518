#!/usr/bin/env python3
"""What Levora costs while it levels: its whole-process CPU beside that of a plain
capture client (parec --latency-msec=10), and its resident memory at the start
and the end of the run.

Runs on a private desktop (PulseAudio with a null sink, Xvfb with trayer) and
plays a programme of quiet and loud passages for the whole measurement. parec
records it twice: first from a twin sink that plays the same programme, then
from the very monitor Levora records. On the same monitor the server runs the
monitor at parec's 10 ms and hands Levora's stream a piece every 10 ms too, so
that pair measures what a low-latency recorder beside Levora costs it; the twin
pair compares the two clients each on its own.

    bench/cpu_usage.py [path/to/levora]

Environment:
    LEVORA_SOAK=1        measure for 30 minutes instead of 60 seconds
    LEVORA_BENCH_SECONDS measure for this many seconds
    LEVORA_BENCH_TRAY=1  also measure with the window hidden in the tray (asks
                         the window to close through a window manager)
    LEVORA_BENCH_SOURCE  "loopback" (default) or "mixer"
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
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
PAGE_KIB = os.sysconf("SC_PAGE_SIZE") // 1024
LONG_RUN = os.environ.get("LEVORA_SOAK") == "1"


def cpu_seconds(pid):
    """User and system time of the whole process (all its threads)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def thread_cpu_seconds(pid):
    """CPU seconds of each thread, by thread id: (name, seconds)."""
    threads = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                name = f.read().strip()
            with open("/proc/%d/task/%s/stat" % (pid, tid)) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except FileNotFoundError:
            continue
        threads[tid] = (name, (int(fields[11]) + int(fields[12])) / CLOCK_TICKS)
    return threads


def thread_switches(pid):
    """Context switches of each thread, by thread id: voluntary plus involuntary."""
    switches = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
                switches[tid] = sum(int(line.split()[1]) for line in f
                                    if line.startswith(("voluntary_ctxt_switches",
                                                        "nonvoluntary_ctxt_switches")))
        except FileNotFoundError:
            continue
    return switches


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


TWIN_SINK = "levora_twin"


def measure(desk, levora, seconds, label, monitor):
    recorder = desk.spawn(["parec", "--latency-msec=10", "-d", monitor,
                           "--raw"], stdout=subprocess.DEVNULL)
    time.sleep(WARM_UP_SECONDS)
    start = time.monotonic()
    levora_start, parec_start = cpu_seconds(levora.pid), cpu_seconds(recorder.pid)
    threads_start = thread_cpu_seconds(levora.pid)
    switches_start = thread_switches(levora.pid)
    rss_start = resident_kib(levora.pid)
    rss_peak = rss_start
    while time.monotonic() - start < seconds:
        time.sleep(min(10, seconds))
        rss_peak = max(rss_peak, resident_kib(levora.pid))
        if LONG_RUN:
            print("  %5.0f s: Levora resident %d KiB" % (time.monotonic() - start, resident_kib(levora.pid)),
                  flush=True)
    elapsed = time.monotonic() - start
    levora_cpu = (cpu_seconds(levora.pid) - levora_start) / elapsed * 100
    parec_cpu = (cpu_seconds(recorder.pid) - parec_start) / elapsed * 100
    rss_end = resident_kib(levora.pid)
    switches_end = thread_switches(levora.pid)
    threads = ["%s %.2f %% %.0f/s" % (name, (seconds - threads_start.get(tid, (name, 0))[1]) / elapsed * 100,
                                      (switches_end.get(tid, 0) - switches_start.get(tid, 0)) / elapsed)
               for tid, (name, seconds) in sorted(thread_cpu_seconds(levora.pid).items())]
    recorder.terminate()
    recorder.wait(5)
    ratio = levora_cpu / parec_cpu if parec_cpu > 0 else float("inf")
    print("%s, %.0f s:" % (label, elapsed))
    print("  CPU  Levora %.2f %%  parec --latency-msec=10 %.2f %%  ratio %.2f" % (levora_cpu, parec_cpu, ratio))
    print("  Levora's threads (CPU, context switches a second): " + ", ".join(threads))
    print("  RSS  Levora %d KiB at start, %d KiB at end (peak %d KiB)" % (rss_start, rss_end, rss_peak),
          flush=True)



def main():
    levora_bin = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "levora")
    harness.LEVORA_BIN = os.path.abspath(levora_bin)
    seconds = float(os.environ.get("LEVORA_BENCH_SECONDS", 1800 if LONG_RUN else 60))
    source = 0 if os.environ.get("LEVORA_BENCH_SOURCE") == "mixer" else 1
    with_tray = os.environ.get("LEVORA_BENCH_TRAY") == "1"
    phases = (1 if LONG_RUN else 2) + (1 if with_tray else 0)
    play_seconds = seconds * phases + 2 * phases * WARM_UP_SECONDS + 10

    with PrivateDesktop() as desk:
        os.makedirs(os.path.dirname(desk.settings_file()), mode=0o700)
        write_reg(desk.settings_file(), SETTINGS % source)
        programme = make_programme(desk.dir, play_seconds)
        levora = desk.start_levora()
        if not wait_for(lambda: desk.windows("Levora"), 15):
            sys.exit("Levora's window did not appear")
        desk.pactl("load-module", "module-null-sink", "sink_name=" + TWIN_SINK)
        desk.play(programme)
        desk.spawn(["paplay", "-d", TWIN_SINK, programme])
        source_name = "loopback" if source else "stereo mixer"
        twin = "parec on a twin sink's monitor"
        measure(desk, levora, seconds, "Window shown, %s capture, %s" % (source_name, twin),
                TWIN_SINK + ".monitor")
        if not LONG_RUN:
            measure(desk, levora, seconds,
                    "Window shown, %s capture, parec on Levora's monitor" % source_name,
                    "levora_test.monitor")
        if with_tray:
            if hide_in_tray(desk):
                measure(desk, levora, seconds, "Hidden in the tray, %s capture, %s" % (source_name, twin),
                        TWIN_SINK + ".monitor")
            else:
                print("Hidden in the tray: the window did not hide on a close request; not measured")
        desk.stop(levora)


if __name__ == "__main__":
    main()

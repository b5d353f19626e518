"""A private desktop for end-to-end tests of the real levora binary.

Starts a private sound server (own runtime folder, a null sink), Xvfb with a
window manager (openbox) and the tray host trayer, and gives Levora its own
config folder, so a test never touches the user's sound server, display or
settings. Everything it starts is stopped again when the context ends.

tray="trayer" (the default) runs the XEmbed tray host trayer; tray="sni" runs
a StatusNotifierItem watcher and host of the tests' own
(tests/support/status_notifier_standin.py) on a
private D-Bus session bus instead, as KDE Plasma and GNOME's AppIndicator
extension offer one; tray=None runs no tray at all, as stock GNOME.

The sound server is PulseAudio, or with LEVORA_SOUND_SERVER=pipewire PipeWire
with its PulseAudio server (pipewire-pulse) and session manager (WirePlumber),
which needs a D-Bus session bus: a private one is started for it.
"""
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

LEVORA_BIN = os.environ.get("LEVORA_BIN", os.path.join(os.path.dirname(__file__), "../../build/levora"))
SOUND_SERVER = os.environ.get("LEVORA_SOUND_SERVER", "pulseaudio")
# python3-dbus and python3-gi are Debian's packages: they load in Debian's own
# interpreter, which need not be the one that runs the tests.
DEBIAN_PYTHON = "/usr/bin/python3"


def wait_for(predicate, timeout, interval=0.05):
    """Polls predicate until it is truthy or timeout seconds pass; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


class PrivateDesktop:
    def __init__(self, with_sink=True, tray="trayer"):
        self.with_sink = with_sink
        self.tray = tray
        self.tray_host = None
        self.procs = []
        self.logs = []

    # -- lifecycle ---------------------------------------------------------
    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="levora-e2e-")
        os.chmod(self.dir, 0o700)
        self.runtime = os.path.join(self.dir, "runtime")
        self.config = os.path.join(self.dir, "config")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.config, mode=0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("PULSE_", "PIPEWIRE_", "XDG_", "DISPLAY", "DBUS_", "WAYLAND_"))}
        env.update({
            "HOME": self.dir,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": self.config,
            "PULSE_RUNTIME_PATH": os.path.join(self.runtime, "pulse"),
            "PULSE_SERVER": "unix:" + os.path.join(self.runtime, "pulse", "native"),
        })
        self.env = env
        try:
            self.start_pulse()
            self.start_display()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.procs.clear()
        for log in self.logs:
            log.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def spawn(self, args, **kwargs):
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        proc = subprocess.Popen(args, env=self.env, **kwargs)
        self.procs.append(proc)
        return proc

    # -- sound server ------------------------------------------------------
    def start_pulse(self):
        if SOUND_SERVER == "pipewire":
            self.start_pipewire()
            return
        args = ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                "--load=module-native-protocol-unix"]
        if self.with_sink:
            args.insert(4, "--load=module-null-sink sink_name=levora_test")
        self.pulse = self.spawn(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.server_procs = [self.pulse]
        if not wait_for(self.pactl_answers, 10):
            raise RuntimeError("private PulseAudio server did not start")

    def start_session_bus(self):
        """A private D-Bus session bus for everything started after it, once."""
        if "DBUS_SESSION_BUS_ADDRESS" in self.env:
            return
        bus = os.path.join(self.runtime, "bus")
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: os.path.exists(bus), 5):
            raise RuntimeError("private D-Bus session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus

    def start_pipewire(self):
        self.start_session_bus()
        socket = os.path.join(self.runtime, "pipewire-0")
        for stale in (socket, socket + ".lock"):  # left by a killed server
            if os.path.exists(stale):
                os.remove(stale)
        self.server_procs = [self.spawn(["pipewire"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
        if not wait_for(lambda: os.path.exists(socket), 5):
            raise RuntimeError("private PipeWire server did not start")
        self.server_procs += [self.spawn([name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                              for name in ("wireplumber", "pipewire-pulse")]
        self.pulse = self.server_procs[-1]  # the one that speaks PulseAudio's protocol
        if not wait_for(self.pactl_answers, 10):
            raise RuntimeError("private PipeWire PulseAudio server did not start")
        if self.with_sink:
            self.pactl("load-module", "module-null-sink", "sink_name=levora_test")
            # WirePlumber makes the new sink the default once it has seen it.
            if not wait_for(lambda: self.pactl("get-default-sink").strip() == "levora_test", 10):
                raise RuntimeError("PipeWire did not make the null sink the default")

    def pactl_answers(self):
        return self.run(["pactl", "info"], check=False).returncode == 0

    def kill_pulse(self):
        for proc in reversed(self.server_procs):
            proc.kill()
            proc.wait()

    def restart_pulse(self):
        self.kill_pulse()
        self.start_pulse()

    def run(self, args, check=True):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, check=check, timeout=20)

    def pactl(self, *args):
        return self.run(["pactl", *args]).stdout

    def sink_volume(self, sink="levora_test"):
        """The sink's volume as PulseAudio's raw value (cubic: 65536 is 100 %)."""
        out = self.pactl("get-sink-volume", sink)
        return int(re.search(r":\s*(\d+)\s*/", out).group(1))

    def sink_amplitude(self, sink="levora_test"):
        """The sink's volume as Levora counts it: linear amplitude x 65535."""
        return (self.sink_volume(sink) / 65536.0) ** 3 * 65535

    def sink_muted(self, sink="levora_test"):
        return "yes" in self.pactl("get-sink-mute", sink)

    def play(self, wav_path):
        return self.spawn(["paplay", wav_path])

    # -- display -----------------------------------------------------------
    def start_display(self):
        read_fd, write_fd = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                   pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        log_path = os.path.join(self.dir, "openbox.log")
        log = open(log_path, "w")
        self.logs.append(log)
        # openbox now and then fails to open a display that Xvfb has only just
        # announced; a second try finds it.
        for _ in range(3):
            wm = self.spawn(["openbox", "--sm-disable"], stdout=log, stderr=subprocess.STDOUT)
            running = lambda: "Openbox" in self.run(["wmctrl", "-m"], check=False).stdout
            wait_for(lambda: wm.poll() is not None or running(), 10)
            if wm.poll() is None or running():
                break
            time.sleep(0.5)
        if not running():
            with open(log_path) as f:
                raise RuntimeError("the window manager did not start (exit %s): %s" % (wm.poll(), f.read()))
        if self.tray == "trayer":
            self.start_trayer()
        elif self.tray == "sni":
            self.start_status_notifier_host()

    def start_trayer(self):
        self.trayer = self.spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                  "--width", "64", "--height", "20"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: self.windows("panel"), 5)

    def start_status_notifier_host(self):
        self.start_session_bus()
        host = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                            "status_notifier_standin.py")
        self.tray_host = self.spawn([DEBIAN_PYTHON, host], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                    text=True)
        self.logs += [self.tray_host.stdin, self.tray_host.stdout]  # closed with the desktop
        if json.loads(self.tray_host.stdout.readline() or "{}") != {"ready": True}:
            raise RuntimeError("the StatusNotifierItem host did not start")

    def tray_request(self, **request):
        """One request to the StatusNotifierItem host (see its stand-in) and its answer."""
        self.tray_host.stdin.write(json.dumps(request) + "\n")
        self.tray_host.stdin.flush()
        return json.loads(self.tray_host.stdout.readline())

    def windows(self, name):
        """X window ids whose title matches the regular expression name exactly."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name], check=False).stdout
        return out.split()

    def managed_windows(self, name):
        """Ids of the windows the window manager keeps, shown or minimised, titled name."""
        out = self.run(["wmctrl", "-l"], check=False).stdout
        return [line.split()[0] for line in out.splitlines() if line.split(None, 3)[3:] == [name]]

    def window_state(self, window):
        """The X window's ICCCM state: "Normal", "Iconic" (minimised), or None when withdrawn."""
        out = self.run(["xprop", "-id", window, "WM_STATE"], check=False).stdout
        match = re.search(r"window state: (\w+)", out)
        return match.group(1) if match and match.group(1) != "Withdrawn" else None

    def active_window(self):
        """The id of the window that has the focus, as a number."""
        out = self.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], check=False).stdout
        match = re.search(r"# (0x[0-9a-f]+)", out)
        return int(match.group(1), 16) if match else None

    def click(self, window, x, y, button=1):
        """Clicks at the client coordinates x, y of the X window."""
        self.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", str(button)])

    def window_size(self, window):
        """(width, height) of the X window, or None when it is gone."""
        out = self.run(["xdotool", "getwindowgeometry", window], check=False).stdout
        match = re.search(r"Geometry: (\d+)x(\d+)", out)
        return (int(match.group(1)), int(match.group(2))) if match else None

    def transient_for(self, window):
        out = self.run(["xprop", "-id", window, "WM_TRANSIENT_FOR"], check=False).stdout
        return "window id" in out

    # -- Levora ------------------------------------------------------------
    def settings_file(self):
        return os.path.join(self.config, "levora", "levora.reg")

    def start_levora(self):
        log = open(os.path.join(self.dir, "levora-%d.log" % len(self.procs)), "w")
        self.logs.append(log)
        return self.spawn([LEVORA_BIN], stdout=log, stderr=subprocess.STDOUT)

    def stop(self, proc, sig=signal.SIGTERM, timeout=10):
        proc.send_signal(sig)
        return proc.wait(timeout)


def read_ppm(ppm):
    """(width, height, rows of (r, g, b)) of a binary PPM (P6) picture."""
    # Header: magic, width, height, maxval, with comment lines between.
    fields, pos = [], 0
    while len(fields) < 4:
        line_end = ppm.index(b"\n", pos)
        line = ppm[pos:line_end]
        pos = line_end + 1
        if not line.startswith(b"#"):
            fields += line.split()
    magic, width, height, maxval = fields
    assert magic == b"P6" and maxval == b"255"
    width, height, data = int(width), int(height), ppm[pos:]
    rows = [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]
    return width, height, rows


def read_reg(path):
    """The text of a registry export file (UTF-16LE with a byte-order mark, or UTF-8)."""
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xff\xfe"):
        return data[2:].decode("utf-16-le")
    return data.decode("utf-8-sig")


def write_reg(path, text):
    """Writes text as the Windows registry editor does: UTF-16LE, BOM, CRLF."""
    text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    with open(path, "wb") as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le"))


def reg_values(text, prefix):
    """(name, data) of every value whose name starts with prefix, in file order."""
    return re.findall(r'^"(%s[^"]*)"=(.*?)\r?$' % re.escape(prefix), text, re.M)


def set_reg_value(text, name, data):
    new, count = re.subn(r'^"%s"=.*?(\r?)$' % re.escape(name), lambda m: '"%s"=%s%s' % (name, data, m.group(1)),
                         text, flags=re.M)
    if count != 1:
        raise KeyError(name)
    return new

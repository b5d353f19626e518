#!/usr/bin/env bash
# Installs the Debian packages Levora needs to build, run and test, if missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config make
  qt6-base-dev qt6-qpa-plugins libpulse-dev libx11-dev googletest libgtest-dev libgmock-dev
  libbenchmark-dev libfftw3-dev
  # Qt's Linguist tools: the translations compiled at build time (lrelease, lupdate)
  qt6-l10n-tools qt6-tools-dev
  # run: sound server, display, tray host, Japanese fonts
  pulseaudio pulseaudio-utils xvfb trayer x11-utils fonts-ipafont-gothic
  # the same on PipeWire, the default server of current desktops (WirePlumber
  # needs a D-Bus session bus: the tests start a private one)
  pipewire pipewire-pulse wireplumber dbus-daemon
  # Wayland: a headless compositor with screenshots, Qt's Wayland plugin, and the
  # Python D-Bus modules of the tests' stand-ins for the desktop's shortcuts portal
  # and for a StatusNotifierItem tray
  weston qt6-wayland python3-dbus python3-gi
  # test tools: window manager, clicks and keys, screenshots, sound making and measuring
  python3 openbox xdotool wmctrl x11-apps imagemagick sox ffmpeg espeak-ng libebur128-dev
  desktop-file-utils
  # the Debian package: its build, lintian, the software centre entry's check,
  # and what it recommends (the package test installs levora alone)
  dpkg-dev debhelper lintian appstream xdg-utils
)
if [ "${LEVORA_WITH_WINE:-1}" = 1 ]; then
  # Wine runs the Windows build's tests; mingw-w64 cross-builds it and Qt for it
  # (Qt's source comes from Debian's source package, unpacked by dpkg-dev).
  packages+=(wine64 wine g++-mingw-w64-x86-64-posix)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"

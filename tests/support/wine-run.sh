#!/usr/bin/env bash
# Runs one Windows test program under Wine, in a private prefix made for this run
# and removed after it, with the mingw runtime DLLs on the path and no display.
# The Windows build's ctest uses it as its emulator: wine-run.sh PROGRAM.exe ARGS...
set -euo pipefail

gcc_dlls="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
work=$(mktemp -d /tmp/levora-wine-XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="Z:${gcc_dlls//\//\\};Z:\\usr\\x86_64-w64-mingw32\\lib"
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

status=0
wine "$@" || status=$?
exit "$status"

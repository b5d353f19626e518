#!/usr/bin/env bash
# A settings file written by Levora must import unchanged into Wine's registry
# editor and export again with the same keys, names, types and data. Uses a
# private Wine prefix of its own, no display, and stops its wineserver.
set -euo pipefail
tool=$1

wine=""
for candidate in wine wine64 /usr/lib/wine/wine64; do
  if command -v "$candidate" >/dev/null 2>&1; then
    wine=$(command -v "$candidate")
    break
  fi
done
if [ -z "$wine" ]; then
  echo "Wine is not installed (Debian package wine64): skipped"
  exit 77
fi
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver="$(dirname "$wine")/wineserver"

work=$(mktemp -d /tmp/levora-wine-XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

cd "$work"
"$tool" write levora.reg
"$wine" regedit /S levora.reg 2>/dev/null
"$wine" regedit /E exported.reg 'HKEY_CURRENT_USER\Software\Brightfen\Levora' 2>/dev/null
"$tool" compare levora.reg exported.reg

#!/usr/bin/env bash
# Builds Levora's Debian package from this tree into OUT (default build-deb/):
# OUT/levora_<version>_<arch>.deb, then checks it with lintian (errors fail).
# The tree is copied first, so the package build leaves the work tree as it was.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$here/build-deb}")

rm -rf "$out"
mkdir -p "$out/levora"
# Everything but git's and the build folders (the output may be one of them).
tar -C "$here" --anchored --exclude=./.git --exclude='./build*' --exclude='./obj-*' -cf - . |
  tar -C "$out/levora" -xf -

cd "$out/levora"
# A compiler cache, where there is one, makes building it again quick.
if command -v ccache >/dev/null && [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
dpkg-buildpackage -b -us -uc -j"${JOBS:-$(nproc)}"
cd "$out"
lintian --fail-on error --display-info ./levora_*.deb
ls "$out"/levora_*.deb

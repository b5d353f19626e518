#!/usr/bin/env bash
# Builds Qt 6 (Core, Gui, Widgets, the Windows platform plugin) for 64-bit Windows
# with mingw-w64, from Debian's own qt6-base source package, into a cache folder
# outside the tree. A finished build (its stamp file, written last) is reused.
#
#   scripts/build-qt-mingw.sh [CACHE_DIR]    default ~/.cache/levora/qt-mingw-6.4.2
#
# Qt is configured so that its build folder is its install prefix: CACHE_DIR/build
# is what Levora's Windows build passes as CMAKE_PREFIX_PATH. The host tools (moc,
# uic, rcc) are Debian's, so the source must be the version of qt6-base-dev.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
version=6.4.2
cache="${1:-${HOME}/.cache/levora/qt-mingw-${version}}"
build="$cache/build"
stamp="$cache/stamp"
jobs="${JOBS:-$(nproc)}"

if [ -f "$stamp" ]; then
  echo "Qt for Windows: reusing $build"
  exit 0
fi

host_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
case "$host_version" in
  "$version"+*) ;;
  *) echo "qt6-base-dev is $host_version; its host tools cannot build Qt $version" >&2; exit 1 ;;
esac

mkdir -p "$cache"
start=$(date +%s)

# The source package, through a private sources list and private package lists so
# that the system's apt configuration and state stay as they are.
suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src http://deb.debian.org/debian $suite main" > "$apt_dir/sources.list"
apt_opts=(
  -o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o APT::Sandbox::User=root
)
src="$cache/source"
if [ ! -f "$src/.unpacked" ]; then
  rm -rf "$src" "$cache/download"
  mkdir -p "$cache/download"
  apt-get "${apt_opts[@]}" update -q
  (cd "$cache/download" && apt-get "${apt_opts[@]}" source --download-only -q "qt6-base=$host_version")
  dpkg-source --no-check -x "$cache/download"/qt6-base_*.dsc "$src"
  touch "$src/.unpacked"
fi

# The build folder names its toolchain file for good, so it gets a copy of its own:
# a checkout that goes away must not take the cached build with it. A folder made
# with a toolchain elsewhere is configured afresh; ninja keeps what it has built.
toolchain="$cache/mingw-w64-x86_64.cmake"
cp "$here/cmake/mingw-w64-x86_64.cmake" "$toolchain"
if [ -f "$build/CMakeCache.txt" ] &&
   ! grep -qx "CMAKE_TOOLCHAIN_FILE:[A-Z]*=$toolchain" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi

# An unfinished build from before is configured again and carries on.
cmake -S "$src" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$build" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_testlib=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_doubleconversion=OFF
cmake --build "$build" -j "$jobs" --target Widgets QWindowsIntegrationPlugin

echo "Qt for Windows built in $(( $(date +%s) - start )) s: $build"
date -u +%FT%TZ > "$stamp"

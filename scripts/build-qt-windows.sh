#!/usr/bin/env bash
# Builds a static, release, minimal Qt 5 for 64-bit Windows (win32-g++) from
# Debian's qtbase source package: Core, Gui, Widgets, Test, the Windows platform
# plugin and styles; no OpenGL, D-Bus, ICU, SQL, network. The host tools (qmake,
# moc, uic, rcc) come out as Linux programs; lrelease is Debian's Linux one.
#
# Installs into ${XDG_CACHE_HOME:-$HOME/.cache}/cartkit/qt-<version>-<options hash>/
# and reuses that folder when its stamp file (written last) is there.
# Prints the folder on the last line of its output.
#
# Needs root (or sudo) once: it adds a deb-src entry for Debian's archive in
# /etc/apt/sources.list.d/cartkit-deb-src.sources when apt has none.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/cartkit
package=qtbase-opensource-src

# Changing any option (or this list) gives a new folder.
options=(-xplatform win32-g++ -release -static -static-runtime -opensource -confirm-license
         -nomake examples -nomake tests -no-opengl -no-dbus -no-icu
         -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-pcre -qt-harfbuzz
         -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
         -no-feature-printer -no-feature-tabletevent)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

source_version() {
  apt-cache showsrc --only-source "$package" 2>/dev/null |
    awk '/^Version:/ {print $2}' | sort -V | tail -n 1
  return 0
}

version=$(source_version)
if [ -z "$version" ]; then
  entry=/etc/apt/sources.list.d/cartkit-deb-src.sources
  echo "Adding a deb-src entry for Debian's archive: $entry"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # The same URIs, suites and keys as the binary entries.
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$entry" >/dev/null
  else
    entry=/etc/apt/sources.list.d/cartkit-deb-src.list
    grep -h '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' | $sudo tee "$entry" >/dev/null
  fi
  $sudo apt-get update -qq
  version=$(source_version)
  [ -n "$version" ] || { echo "apt knows no source package $package" >&2; exit 1; }
fi

hash=$(printf '%s\n' "$version" "${options[@]}" | sha256sum | cut -c1-12)
prefix=$cache/qt-${version//[^A-Za-z0-9.]/_}-$hash
stamp=$prefix/.cartkit-built
if [ -f "$stamp" ]; then
  echo "Qt for Windows is already built"
  echo "$prefix"
  exit 0
fi

"$top/scripts/install-deps.sh" --windows

# One build at a time: a second caller waits for the first and then reuses it.
mkdir -p "$cache"
exec 9>"$cache/qt-build.lock"
flock 9
if [ -f "$stamp" ]; then
  echo "Qt for Windows is already built"
  echo "$prefix"
  exit 0
fi

work=$cache/work-$hash
rm -rf "$work" "$prefix"
mkdir -p "$work"
trap 'echo "The Qt build failed; its tree is kept in $work" >&2' ERR

started=$(date +%s)
echo "Fetching $package $version"
(cd "$work" && apt-get source --download-only -qq "$package=$version")
mkdir -p "$work/src"
tar -xf "$work"/*.orig.tar.* -C "$work/src" --strip-components=1
tar -xf "$work"/*.debian.tar.* -C "$work/src"
echo "Applying Debian's patches"
while read -r p _; do
  case "$p" in ''|'#'*) continue ;; esac
  patch -d "$work/src" -p1 -s <"$work/src/debian/patches/$p"
done <"$work/src/debian/patches/series"

# The mingw alternatives default to the win32 thread model, which has no
# std::thread; Qt's mkspec calls plain x86_64-w64-mingw32-g++, so a folder of
# links points those names at the -posix compilers without touching the system.
tools=$work/mingw-posix
mkdir -p "$tools"
for t in /usr/bin/x86_64-w64-mingw32-*; do
  ln -sfn "$t" "$tools/${t##*/}"
done
for t in gcc g++ c++ cpp gcc-ar gcc-nm gcc-ranlib; do
  ln -sfn "/usr/bin/x86_64-w64-mingw32-$t-posix" "$tools/x86_64-w64-mingw32-$t"
done

mkdir -p "$work/build"
cd "$work/build"
echo "Configuring (a few minutes)"
"$work/src/configure" -prefix "$prefix" "${options[@]}" \
  -device-option CROSS_COMPILE="$tools/x86_64-w64-mingw32-" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; exit 1; }
configured=$(date +%s)
echo "Building (about a quarter of an hour on two cores)"
make -j"$(nproc)" >"$work/make.log" 2>&1 || { tail -n 40 "$work/make.log" >&2; exit 1; }
make install >"$work/install.log" 2>&1 || { tail -n 40 "$work/install.log" >&2; exit 1; }
built=$(date +%s)

cd /
rm -rf "$work"
printf '%s\n' "$package $version" "${options[@]}" >"$stamp"
echo "Qt for Windows built: configure $((configured - started)) s, build and install $((built - configured)) s"
echo "$prefix"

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
source "$(dirname "$0")/lib.sh"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/cartkit
package=qtbase-opensource-src

# Changing any option (or this list) gives a new folder.
options=(-xplatform win32-g++ -release -static -static-runtime -opensource -confirm-license
         -nomake examples -nomake tests -no-opengl -no-dbus -no-icu
         -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-pcre -qt-harfbuzz
         -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
         -no-feature-printer -no-feature-tabletevent)

ensure_debian_source "$package"
version=$(debian_source_version "$package")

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
echo "Fetching $package $version with Debian's patches"
fetch_debian_source "$package" "$work" >/dev/null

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

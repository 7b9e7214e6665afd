#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# skipping those already present. Usage: install-deps.sh [--windows|--screenshots|--vm|--emulators|--qt6|--debian13]
source "$(dirname "$0")/lib.sh"

qt5=(qtbase5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n)
qt6=(qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n)
# The Qt a plain build takes (cmake/CartkitQt.cmake): Qt 6 where the release
# has 6.5 or later, as Debian 13; else Qt 5 (Debian 12's Qt 6 is 6.4).
case "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" in
  trixie) qt=("${qt6[@]}") ;;
  *) qt=("${qt5[@]}") ;;
esac
packages=(cmake ninja-build g++ pkg-config "${qt[@]}"
          googletest libgtest-dev zlib1g-dev libssl-dev libfuse3-dev fuse3 xvfb xauth
          fonts-dejavu-core fonts-noto-cjk clang clang-format)
if [ "${1:-}" = "--windows" ]; then
  # Qt for Windows is built from Debian's source (scripts/build-qt-windows.sh):
  # make, perl, patch and xz unpack and build it; Debian's Linux Qt gives
  # lrelease; zlib for mingw; the native emulator (FUSE) serves the tests
  # under wine, whose window tests run on Xvfb.
  packages=(cmake ninja-build googletest g++-mingw-w64-x86-64 wine wine64 libz-mingw-w64-dev
            make perl patch xz-utils qtbase5-dev qttools5-dev qttools5-dev-tools
            libfuse3-dev fuse3 xvfb xauth)
fi
if [ "${1:-}" = "--screenshots" ]; then
  # scripts/screenshot-windows.sh: key presses, the screen grab, CJK fonts for wine.
  packages=(xvfb xdotool imagemagick fonts-noto-cjk)
fi
if [ "${1:-}" = "--vm" ]; then
  # scripts/vm.sh: a PC emulated by qemu with the device as a USB stick that
  # nbdkit serves (the plugin is built against nbdkit-plugin-dev); busybox,
  # kmod and cpio build its initramfs; the FAT volume is made with dosfstools
  # and mtools; socat speaks to qemu's monitor to unplug the stick.
  packages=(qemu-system-x86 busybox-static dosfstools mtools nbdkit nbdkit-plugin-dev kmod cpio socat)
fi
if [ "${1:-}" = "--qt6" ]; then
  # A build on Qt 6 (-DCARTKIT_QT_MAJOR=6) besides the one on Qt 5: its
  # libraries, lrelease and lupdate, and its own translations.
  packages=("${qt6[@]}")
fi
if [ "${1:-}" = "--emulators" ]; then
  # tests/emulators: the console's emulator whose save files export-save
  # writes, run headless on Xvfb.
  packages=(mednafen xvfb xauth)
fi
if [ "${1:-}" = "--debian13" ]; then
  # scripts/test-debian13.sh: the fresh Debian 13 roots it builds and installs in.
  packages=(debootstrap)
fi
# The Debian package, its manual pages and icons, and the checks run on it.
[ -n "${1:-}" ] || packages+=(dpkg-dev file help2man librsvg2-bin bash-completion
                              lintian desktop-file-utils appstream)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
# Waits for another install (the Qt build script runs this too) to finish:
# apt's own lock timeout covers dpkg, not the package lists of apt-get update.
exec 8>/tmp/cartkit-install-deps.lock
flock 8
as_root apt-get update -qq -o DPkg::Lock::Timeout=600
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -o DPkg::Lock::Timeout=600 -y --no-install-recommends "${missing[@]}"

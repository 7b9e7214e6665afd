#!/usr/bin/env bash
# Builds the Debian package and checks it as an installation would meet it:
# lintian, the desktop entry and AppStream validators, then the programs run
# from the package unpacked into a temporary root, the CLI against the
# packaged emulator. A file missing from the package fails here.
# Usage: check-package.sh [--built]   (as package.sh)
source "$(dirname "$0")/lib.sh"

deb=$("$top/scripts/package.sh" "$@")
version=$(dpkg-deb -f "$deb" Version)
echo "Checking $deb"

echo "--- lintian"
lintian --fail-on error "$deb"

root=$(mktemp -d "${TMPDIR:-/tmp}/cartkit-package.XXXXXX")
mnt=$root/WSC-DEMO
cleanup() {
  unmount_emu "$mnt" "$emu_pid"
  rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
dpkg-deb -x "$deb" "$root"
usr=$root/usr

echo "--- desktop entry and metainfo"
desktop=$(ls "$usr"/share/applications/*.desktop)
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$usr/bin/$exec_name" ] || { echo "The desktop entry starts $exec_name, which the package lacks" >&2; exit 1; }
for size in scalable/apps/$icon.svg 16x16/apps/$icon.png 48x48/apps/$icon.png 256x256/apps/$icon.png; do
  [ -s "$usr/share/icons/hicolor/$size" ] || { echo "The icon $size is missing" >&2; exit 1; }
done

echo "--- manual pages and completion"
for program in cartkit cartkit-cli cartkit-emu; do
  page=$usr/share/man/man1/$program.1.gz
  [ -s "$page" ] || { echo "The manual page $program(1) is missing" >&2; exit 1; }
  zcat "$page" | grep -qF -- '\-\-version' || { echo "$program(1) does not list --version" >&2; exit 1; }
done
bash -c "source '$usr/share/bash-completion/completions/cartkit-cli' && complete -p cartkit-cli"

echo "--- the packaged programs"
for program in cartkit cartkit-cli cartkit-emu; do
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/$program" --version)
  [ "$got" = "$program $version" ] || { echo "$program --version printed '$got'" >&2; exit 1; }
  echo "$got"
done
"$usr/bin/cartkit-emu" --help >/dev/null

mount_emu "$usr/bin/cartkit-emu" "$mnt" --demo
"$usr/bin/cartkit-cli" --device "$mnt" info
echo "The package passed its checks."

#!/usr/bin/env bash
# Takes pictures of the window in English, Chinese and Japanese on a virtual
# display, against emulated cartridges, into build/screenshots/<language>/
# (or $CARTKIT_BUILD_DIR/screenshots). Only the fonts of the packages that
# scripts/install-deps.sh installs (and the Latin fonts every Debian has) are
# visible to the program, so the pictures show what a fresh machine shows.
source "$(dirname "$0")/lib.sh"

"$top/scripts/install-deps.sh"
if [ -f "$build/build.ninja" ]; then
  cmake --build "$build" --target window_screenshots cartkit-emu cartkit_translations
else
  "$top/scripts/build.sh"
fi

out=$build/screenshots
work=$(mktemp -d "${TMPDIR:-/tmp}/cartkit-shots.XXXXXX")
demo_pid=""
unknown_pid=""
cleanup() {
  unmount_emu "$work/WSC-DEMO" "$demo_pid"
  unmount_emu "$work/WSC-UNKNOWN" "$unknown_pid"
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A font configuration that sees only the project's fonts.
font_dirs=$(dpkg -L fonts-noto-cjk fonts-dejavu-core | grep -E '\.(ttf|ttc|otf)$' | xargs -n1 dirname | sort -u)
{
  echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
  for d in $font_dirs; do echo "<dir>$d</dir>"; done
  echo "<cachedir>$work/fontcache</cachedir>"
  echo '<include ignore_missing="yes">/etc/fonts/conf.d</include></fontconfig>'
} >"$work/fonts.conf"
export FONTCONFIG_FILE=$work/fonts.conf
echo "Fonts the program sees:"
fc-list : family | sort -u | sed 's/^/  /'

# Every command is slowed down so that a dump runs long enough to be seen.
mount_emu "$build/emu/cartkit-emu" "$work/WSC-DEMO" --command-delay-ms 150 --demo
demo_pid=$emu_pid
mount_emu "$build/emu/cartkit-emu" "$work/WSC-UNKNOWN" --command-delay-ms 150 --flash 0x01:0x22 --flash-size 524288
unknown_pid=$emu_pid

status=0
for lang in en zh ja; do
  dir=$work/lang-$lang
  mkdir -p "$dir"
  # As a user does: a link beside the program to the file in the build.
  case $lang in
    zh) ln -s "$build/translations/cartkit_chs.qm" "$dir/" ;;
    ja) ln -s "$build/translations/cartkit_jpn.qm" "$dir/" ;;
  esac
  echo "== $lang"
  rm -rf "${out:?}/$lang"
  CARTKIT_DEVICE=$work/WSC-DEMO xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tests/screenshots/window_screenshots" "$out/$lang" "$dir" "$work/WSC-UNKNOWN" || status=1
done
echo "Pictures in $out"
exit "$status"

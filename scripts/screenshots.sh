#!/usr/bin/env bash
# Takes pictures of the window in English, Chinese and Japanese on a virtual
# display, against emulated cartridges, into build/screenshots/<language>/
# (or $CARTKIT_BUILD_DIR/screenshots). Only the fonts of the packages that
# scripts/install-deps.sh installs (and the Latin fonts every Debian has) are
# visible to the program, so the pictures show what a fresh machine shows.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${CARTKIT_BUILD_DIR:-$top/build}

"$top/scripts/install-deps.sh"
if [ -f "$build/build.ninja" ]; then
  cmake --build "$build" --target window_screenshots cartkit-emu cartkit_translations
else
  "$top/scripts/build.sh"
fi

out=$build/screenshots
work=$(mktemp -d "${TMPDIR:-/tmp}/cartkit-shots.XXXXXX")
pids=()
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do fusermount3 -u "$m" 2>/dev/null || fusermount3 -u -z "$m" 2>/dev/null || true; done
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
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

# Mounts an emulated device; every command is slowed down so that a dump
# runs long enough to be seen.
mount_emu() {
  local mnt=$1; shift
  mkdir -p "$mnt"
  "$build/emu/cartkit-emu" --command-delay-ms 150 "$@" "$mnt" >"$mnt.log" 2>&1 &
  pids+=($!)
  mounts+=("$mnt")
  for _ in $(seq 100); do
    [ -e "$mnt/K-DRIVER.DMP" ] && return 0
    sleep 0.1
  done
  echo "The emulator did not mount $mnt:" >&2
  cat "$mnt.log" >&2
  exit 1
}
mount_emu "$work/WSC-DEMO" --demo
mount_emu "$work/WSC-UNKNOWN" --flash 0x01:0x22 --flash-size 524288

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

#!/usr/bin/env bash
# Screenshots of cartkit.exe under wine on a private X server, after Info
# against the emulated demo cartridge on removable drive M: (label WSC-DEMO),
# in English and in Japanese (cartkit_jpn.qm copied beside the program, as a
# user does). Writes build-windows/screenshots/cartkit-{en,ja}.png (the build
# directory follows $CARTKIT_BUILD_DIR as scripts/build-windows.sh does).
# Uses the wine prefix of scripts/test-windows.sh: do not run both at once.
source "$(dirname "$0")/lib.sh"
native=$build
build=$(build_dir windows)

"$top/scripts/build-windows.sh"
"$top/scripts/install-deps.sh" --screenshots
emu=$native/emu/cartkit-emu

shots=$build/screenshots
work=$shots/work
mnt=$work/m
app_pid=""

cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  unmount_emu "$mnt" "$emu_pid"
  stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM

unmount_emu "$mnt"
use_wine_prefix "$build/wine-prefix"

rm -rf "$work"
mkdir -p "$work/en" "$work/ja" "$mnt"
cp "$build/src/app/cartkit.exe" "$work/en/"
cp "$build/src/app/cartkit.exe" "$work/ja/"
cp "$build/translations/cartkit_jpn.qm" "$work/ja/"

mount_emu "$emu" "$mnt" --demo --windows-label WSC-DEMO
ln -sfn "$mnt" "$WINEPREFIX/dosdevices/m:"
wine reg add 'HKLM\Software\Wine\Drives' /v m: /t REG_SZ /d floppy /f >/dev/null 2>&1
wineserver -k
wineserver -w

start_xvfb 1024x768x24

# Starts the program in dir, presses Info and photographs the screen.
shoot() {
  local dir=$1 png=$2 window
  (cd "$dir" && exec wine cartkit.exe) >"$dir/out.log" 2>&1 &
  app_pid=$!
  window=$(timeout 120 xdotool search --sync --onlyvisible --name 'Kovra|cartkit|WSC' | head -n 1)
  [ -n "$window" ] || { echo "no window for $dir" >&2; return 1; }
  sleep 2
  info_button_click "$window"
  sleep 4
  import -window root "$png"
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  wineserver -k 2>/dev/null || true
  wineserver -w
}

# Presses Info from the keyboard: the first focus is the tab bar; the focus
# chain then runs through the settings panel's four lists and check box and
# the console (Cancel is disabled) to Info. Seven Tabs: CARTKIT_INFO_TABS
# overrides the count should the chain differ.
info_button_click() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  local tabs=()
  for _ in $(seq "${CARTKIT_INFO_TABS:-7}"); do tabs+=(Tab); done
  xdotool key --delay 100 --window "$1" "${tabs[@]}" space
}

mkdir -p "$shots"
shoot "$work/en" "$shots/cartkit-en.png"
shoot "$work/ja" "$shots/cartkit-ja.png"
echo "Screenshots: $shots/cartkit-en.png $shots/cartkit-ja.png"

#!/usr/bin/env bash
# Screenshots of cartkit.exe under wine on a private X server, after Info
# against the emulated demo cartridge on removable drive M: (label WSC-DEMO),
# in English and in Japanese (cartkit_jpn.qm copied beside the program, as a
# user does). Writes build-windows/screenshots/cartkit-{en,ja}.png (the build
# directory follows $CARTKIT_BUILD_DIR as scripts/build-windows.sh does).
# Uses the wine prefix of scripts/test-windows.sh: do not run both at once.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
native=${CARTKIT_BUILD_DIR:-$top/build}
build=${CARTKIT_BUILD_DIR:+$CARTKIT_BUILD_DIR-windows}
build=${build:-$top/build-windows}

"$top/scripts/build-windows.sh"
"$top/scripts/install-deps.sh" --screenshots
emu=$native/emu/cartkit-emu

export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all
shots=$build/screenshots
work=$shots/work
mnt=$work/m
emu_pid=""
xvfb_pid=""
app_pid=""

cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  if [ -n "$emu_pid" ]; then
    kill -TERM "$emu_pid" 2>/dev/null || true
    wait "$emu_pid" 2>/dev/null || true
  fi
  if mountpoint -q "$mnt" 2>/dev/null; then fusermount3 -u -z "$mnt" || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if mountpoint -q "$mnt" 2>/dev/null; then fusermount3 -u -z "$mnt"; fi
wineserver -k 2>/dev/null || true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the wine prefix (first run only)"
  wineboot -i >/dev/null 2>&1
fi
wineserver -w

rm -rf "$work"
mkdir -p "$work/en" "$work/ja" "$mnt"
cp "$build/src/app/cartkit.exe" "$work/en/"
cp "$build/src/app/cartkit.exe" "$work/ja/"
cp "$build/translations/cartkit_jpn.qm" "$work/ja/"

"$emu" --demo --windows-label WSC-DEMO "$mnt" >"$work/emu.out" 2>&1 &
emu_pid=$!
for _ in $(seq 100); do
  mountpoint -q "$mnt" && [ -e "$mnt/K-DRIVER.DMP" ] && break
  sleep 0.1
done
mountpoint -q "$mnt" || { cat "$work/emu.out" >&2; exit 1; }
ln -sfn "$mnt" "$WINEPREFIX/dosdevices/m:"
wine reg add 'HKLM\Software\Wine\Drives' /v m: /t REG_SZ /d floppy /f >/dev/null 2>&1
wineserver -k
wineserver -w

display=:$((100 + $$ % 800))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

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

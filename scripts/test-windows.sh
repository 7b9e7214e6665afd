#!/usr/bin/env bash
# Builds the Windows programs, tests and zip (scripts/build-windows.sh; the
# first run also builds Qt for Windows) and runs the tests under wine, in a
# wine prefix of its own, on a private X server, against drive letters mapped
# into that prefix:
#   D: fixed, E: to H: removable with labels (the discovery test),
#   M: removable, the emulated device (native cartkit-emu from the native build),
#   T: fixed, where the tests' own emulators mount (CARTKIT_EMU_DRIVE).
# Leaves no mount, emulator, X server or wineserver behind, whatever happens.
source "$(dirname "$0")/lib.sh"
native=$build
build=$(build_dir windows)

"$top/scripts/build-windows.sh"
emu=$native/emu/cartkit-emu

drives=$build/wine-drives
mnt=$drives/m
fixtures=$drives/t

# The tests' emulators unmount themselves; a test that dies leaves its mount
# and emulator behind, found here by the pid file each one writes.
sweep_fixtures() {
  local dir
  for dir in "$fixtures"/cartkit-emu.*; do
    [ -d "$dir" ] || continue
    if mountpoint -q "$dir/WSC-EMU" 2>/dev/null; then fusermount3 -u -z "$dir/WSC-EMU" || true; fi
    if [ -f "$dir/emu.pid" ]; then kill -TERM "$(cat "$dir/emu.pid")" 2>/dev/null || true; fi
  done
}

cleanup() {
  wineserver -k 2>/dev/null || true
  unmount_emu "$mnt" "$emu_pid"
  sweep_fixtures
  stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Mounts left by an interrupted run would make the layout below fail.
unmount_emu "$mnt"
sweep_fixtures
use_wine_prefix "$build/wine-prefix"

# The drives for the discovery test: labels are read when the wineserver starts.
rm -rf "$drives"
mkdir -p "$drives"/{d,e,f,g,h,t} "$mnt"
printf '%s' WSC-FIXED >"$drives/d/.windows-label"
printf '%s' wsc-lower >"$drives/e/.windows-label"
printf '%s' WSC-F >"$drives/f/.windows-label"
printf '%s' WSC-G >"$drives/g/.windows-label"
printf '%s' WSC-H >"$drives/h/.windows-label"
for letter in d e f g h m t; do
  ln -sfn "$drives/$letter" "$WINEPREFIX/dosdevices/$letter:"
done

mount_emu "$emu" "$mnt" --flash 0x01:0x7E --sram 131072 --windows-label WSC-EMU --log "$drives/emu.log"

# Drive types; and, since wine hands no QT_ variable on from Linux, the one
# without which QtTest writes to the debugger channel instead of the console.
cat >"$drives/wine.reg" <<'EOF'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Wine\Drives]
"d:"="hd"
"e:"="floppy"
"f:"="floppy"
"g:"="floppy"
"h:"="floppy"
"m:"="floppy"
"t:"="hd"

[HKEY_CURRENT_USER\Environment]
"QT_FORCE_STDERR_LOGGING"="1"
EOF
wine regedit /S "$(winepath -w "$drives/wine.reg")"
# Drive types and labels take effect with a fresh wineserver, kept up for the run.
wineserver -k
wineserver -w
wineserver -p

# The window tests run with the Windows platform plugin, on a private X server.
start_xvfb 1280x1024x24
export CARTKIT_EMU_DRIVE=T:

# First the tests of the drive letters and of the device on M:; then, with
# M: emptied, everything else, whose emulators mount on T: and for which
# "no device" must mean that none is found.
status=0
ctest --test-dir "$build" --output-on-failure -j2 -R '^windows_' || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- emulator log (last lines) ---"
  tail -n 40 "$drives/emu.log" 2>/dev/null || true
fi
unmount_emu "$mnt" "$emu_pid"
emu_pid=""
ctest --test-dir "$build" --output-on-failure -j2 -E '^windows_' 2>&1 | tee "$build/ctest.log" || status=$?
# ctest shows nothing of a test that it stopped at its time limit; the test's
# runner kept what it printed.
for name in $(sed -n 's/.*Test *#[0-9]*: \([^ ]*\) .*\*\*\*Timeout.*/\1/p' "$build/ctest.log"); do
  echo "--- $name ran out of time; the last lines it printed ---"
  tail -n 60 "$build/test-output/$name.exe.output" 2>/dev/null || true
done
exit "$status"

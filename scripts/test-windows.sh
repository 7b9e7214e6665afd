#!/usr/bin/env bash
# Cross-builds the Qt-free core for Windows into build-windows/ (or
# $CARTKIT_BUILD_DIR-windows) and runs its tests under wine, in a wine prefix
# of its own, against drive letters mapped into that prefix:
#   D: fixed, E: to H: removable with labels (the discovery test), and
#   M: removable, the emulated device (native cartkit-emu from the native build).
# Leaves no mount, emulator or wineserver behind, whatever happens.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
native=${CARTKIT_BUILD_DIR:-$top/build}
build=${CARTKIT_BUILD_DIR:+$CARTKIT_BUILD_DIR-windows}
build=${build:-$top/build-windows}

"$top/scripts/install-deps.sh" --windows

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARTKIT_CORE_ONLY=ON \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw64.cmake" >/dev/null
cmake --build "$build" -j"$(nproc)"

emu=$native/emu/cartkit-emu
if [ ! -x "$emu" ]; then
  if [ -f "$native/build.ninja" ]; then cmake --build "$native" --target cartkit-emu; else "$top/scripts/build.sh"; fi
fi

export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all
drives=$build/wine-drives
mnt=$drives/m
emu_pid=""

cleanup() {
  wineserver -k 2>/dev/null || true
  if [ -n "$emu_pid" ]; then
    kill -TERM "$emu_pid" 2>/dev/null || true
    wait "$emu_pid" 2>/dev/null || true
  fi
  if mountpoint -q "$mnt" 2>/dev/null; then fusermount3 -u -z "$mnt" || true; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A mount left by an interrupted run would make the layout below fail.
if mountpoint -q "$mnt" 2>/dev/null; then fusermount3 -u -z "$mnt"; fi
wineserver -k 2>/dev/null || true

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the wine prefix (first run only)"
  wineboot -i >/dev/null 2>&1
fi
wineserver -w

# The drives for the discovery test: labels are read when the wineserver starts.
rm -rf "$drives"
mkdir -p "$drives"/{d,e,f,g,h} "$mnt"
printf '%s' WSC-FIXED >"$drives/d/.windows-label"
printf '%s' wsc-lower >"$drives/e/.windows-label"
printf '%s' WSC-F >"$drives/f/.windows-label"
printf '%s' WSC-G >"$drives/g/.windows-label"
printf '%s' WSC-H >"$drives/h/.windows-label"
for letter in d e f g h m; do
  ln -sfn "$drives/$letter" "$WINEPREFIX/dosdevices/$letter:"
done

"$emu" --flash 0x01:0x7E --sram 131072 --windows-label WSC-EMU --log "$drives/emu.log" "$mnt" \
  >"$drives/emu.out" 2>&1 &
emu_pid=$!
for _ in $(seq 100); do
  mountpoint -q "$mnt" && [ -e "$mnt/K-DRIVER.DMP" ] && break
  kill -0 "$emu_pid" 2>/dev/null || break
  sleep 0.1
done
if ! mountpoint -q "$mnt"; then
  echo "The emulator did not mount at $mnt:" >&2
  cat "$drives/emu.out" >&2
  exit 1
fi

cat >"$drives/drives.reg" <<'EOF'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Wine\Drives]
"d:"="hd"
"e:"="floppy"
"f:"="floppy"
"g:"="floppy"
"h:"="floppy"
"m:"="floppy"
EOF
wine regedit /S "$(winepath -w "$drives/drives.reg")"
# Drive types and labels take effect with a fresh wineserver, kept up for the run.
wineserver -k
wineserver -w
wineserver -p
# The first program of a session starts wine's background services, which keep
# its output open: let that be this one, not a test whose output ctest waits on.
wine cmd /c exit >/dev/null 2>&1

status=0
ctest --test-dir "$build" --output-on-failure -j2 || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- emulator log (last lines) ---"
  tail -n 40 "$drives/emu.log" 2>/dev/null || true
fi
exit "$status"

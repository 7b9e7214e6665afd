#!/usr/bin/env bash
# Installs what is missing, builds, and starts cartkit. With no device attached
# it mounts the emulated demo cartridge and points the program at it, and
# unmounts it again when the program exits.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${CARTKIT_BUILD_DIR:-$top/build}

"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
cartkit is a desktop program and no display was found (DISPLAY and WAYLAND_DISPLAY are unset).
Start it from a desktop session, or on a machine without one:
  - run it on a virtual display:   xvfb-run -a $0
  - or use the command-line tool:  $build/src/cli/cartkit-cli --help
MSG
  exit 1
fi

real_device_mounted() {
  lsblk -rno LABEL,MOUNTPOINT 2>/dev/null | awk '$1 ~ /^WSC/ && $2 != "" { found = 1 } END { exit !found }'
}

if [ -n "${CARTKIT_DEVICE:-}" ] || real_device_mounted; then
  exec "$build/src/app/cartkit" "$@"
fi

echo "No WSC device found: starting the emulated demo cartridge."
work=$(mktemp -d "${TMPDIR:-/tmp}/cartkit-demo.XXXXXX")
mnt="$work/WSC-DEMO"
mkdir -p "$mnt"
"$build/emu/cartkit-emu" --demo "$mnt" &
emu_pid=$!
cleanup() {
  fusermount3 -u "$mnt" 2>/dev/null || fusermount3 -u -z "$mnt" 2>/dev/null || true
  kill "$emu_pid" 2>/dev/null || true
  wait "$emu_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

for _ in $(seq 100); do
  [ -e "$mnt/K-DRIVER.DMP" ] && break
  kill -0 "$emu_pid" 2>/dev/null || { echo "The emulator did not start." >&2; exit 1; }
  sleep 0.1
done
[ -e "$mnt/K-DRIVER.DMP" ] || { echo "The emulator did not mount $mnt." >&2; exit 1; }

CARTKIT_DEVICE="$mnt" "$build/src/app/cartkit" "$@"

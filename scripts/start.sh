#!/usr/bin/env bash
# Installs what is missing, builds, and starts cartkit. With no device attached
# it mounts the emulated demo cartridge and points the program at it, and
# unmounts it again when the program exits.
source "$(dirname "$0")/lib.sh"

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
cleanup() {
  unmount_emu "$mnt" "$emu_pid"
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
mount_emu "$build/emu/cartkit-emu" "$mnt" --demo

CARTKIT_DEVICE="$mnt" "$build/src/app/cartkit" "$@"

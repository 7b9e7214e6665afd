#!/usr/bin/env bash
# Runs tests/vm/suite.sh inside a virtual PC (qemu, no KVM needed) that runs
# Debian's own kernel and sees the device as a removable USB stick: nbdkit
# serves a FAT volume through the cartkit-nbd plugin, so that the kernel's
# usb-storage, sd and vfat drivers, its page cache, O_DIRECT and fsync all
# stand between the programs and the device, as on a user's machine.
#
# The kernel package is fetched with apt-get download and unpacked into
# ~/.cache/cartkit/vm (nothing is installed into this machine's /boot). The
# guest sees this machine's root read-only over 9p, with a tmpfs overlay, and
# runs the suite in a chroot of it, so the programs built here run unchanged.
# Usage: vm.sh   (after a build; scripts/install-deps.sh --vm installs what it needs)
source "$(dirname "$0")/lib.sh"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/cartkit/vm
label=WSC-USB
# Generous: under TCG on a loaded machine a boot takes up to a minute.
limit_seconds=${CARTKIT_VM_LIMIT:-600}

# A machine whose packages were all there may never have fetched apt's lists.
apt-cache show linux-image-amd64 >/dev/null 2>&1 || as_root apt-get update -qq
kernel_version=$(apt-cache depends linux-image-amd64 | awk '/Depends: linux-image-[0-9]/ {sub("linux-image-", "", $2); print $2; exit}')
[ -n "$kernel_version" ] || { echo "vm.sh: apt-cache names no Debian kernel package" >&2; exit 1; }
kernel_dir=$cache/$kernel_version

fetch_kernel() {
  [ -f "$kernel_dir/ready" ] && return 0
  echo "Fetching Debian's kernel $kernel_version into $kernel_dir"
  rm -rf "$kernel_dir" && mkdir -p "$kernel_dir/deb"
  (cd "$kernel_dir/deb" && apt-get download -q "linux-image-$kernel_version" 2>&1 | grep -v "unsandboxed" || true)
  dpkg-deb -x "$kernel_dir"/deb/*.deb "$kernel_dir/root"
  depmod -b "$kernel_dir/root" "$kernel_version"  # the package ships no modules.dep
  rm -rf "$kernel_dir/deb"
  touch "$kernel_dir/ready"
}

# Busybox, the suite's init and the drivers that the stick, the shared root and
# the overlay need, loaded in the order of their dependencies. vfat's default
# character set is ascii: without nls_ascii the mount fails.
build_initramfs() {
  local dir=$work/initramfs m
  mkdir -p "$dir"/{bin,dev,proc,sys,host,rw,newroot,modules}
  cp /bin/busybox "$dir/bin/busybox"
  cp "$top/tests/vm/init" "$dir/init"
  for m in xhci-pci usb-storage sd_mod vfat nls_cp437 nls_iso8859-1 nls_ascii nls_utf8 9p 9pnet_virtio \
           virtio_pci overlay; do
    modprobe -d "$kernel_dir/root" -S "$kernel_version" --show-depends "$m"
  done | awk '$1 == "insmod" && !seen[$2]++ {print $2}' | while read -r m; do
    cp "$m" "$dir/modules/"
    basename "$m" >> "$dir/modules/order"
  done
  (cd "$dir" && find . | cpio -o -H newc --quiet | gzip -1) > "$work/initramfs.gz"
}

# A 512 KiB game of random banks with a valid header (ROM size code 0x02,
# 32 KiB SRAM) and the checksum of all bytes but the last two.
make_rom() {
  head -c $((512 * 1024 - 16)) /dev/urandom > "$1"
  printf '\xEA\x00\x00\x00\xF8\x00\x00\x01\x42\x00\x02\x02\x04\x00' >> "$1"
  local sum
  sum=$(od -An -v -tu1 "$1" | awk '{for (i = 1; i <= NF; ++i) s += $i} END {print s % 65536}')
  printf "\\x$(printf %02x $((sum & 255)))\\x$(printf %02x $((sum >> 8)))" >> "$1"
}

# The stick's volume as it leaves the factory: the status and data files
# contiguous on a fresh FAT16 volume.
make_volume() {
  local files=$work/files
  mkdir -p "$files"
  head -c 65536 /dev/zero > "$files/K-DRIVER.DMP"
  head -c 1048576 /dev/zero > "$files/DUMP.ROM"
  mkfs.fat -C -F 16 -s 2 -i 5753432D -n "$2" "$1" 8192 > /dev/null
  mcopy -i "$1" "$files/K-DRIVER.DMP" "$files/DUMP.ROM" ::/
}

wait_for() {  # wait_for SECONDS DESCRIPTION COMMAND...
  local seconds=$1 what=$2
  shift 2
  local deadline=$(( $(date +%s) + seconds ))
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || { echo "vm.sh: gave up waiting for $what" >&2; return 1; }
    sleep 0.2
  done
}

qmp() {  # the monitor's answers go to the log; a refused command fails the suite in the guest
  { printf '{"execute":"qmp_capabilities"}\n'; printf '%s\n' "$@"; } \
    | socat -t 10 - "UNIX-CONNECT:$sockets/qmp.sock" >> "$work/qmp.log" 2>&1
}

# The guest asks for a hot-unplug or a replug by a line on its console.
plug_count=1
serve_requests() {
  local line
  tail --pid=$$ -n +1 -F "$work/console.log" 2>/dev/null | while IFS= read -r line; do
    line=${line%$'\r'}
    printf '  | %s\n' "$line"
    case $line in
      "cartkit-vm: unplug")
        qmp '{"execute":"device_del","arguments":{"id":"ustick'"$plug_count"'"}}' ;;
      "cartkit-vm: replug")
        # The old drive went away with its device: a fresh node on the same
        # nbdkit, whose device state (and cartridge) lives on.
        plug_count=$((plug_count + 1))
        qmp '{"execute":"blockdev-add","arguments":{"driver":"raw","node-name":"stick'"$plug_count"'","file":{"driver":"nbd","cache":{"direct":false},"server":{"type":"unix","path":"'"$sockets/stick.sock"'"}}}}' \
            '{"execute":"device_add","arguments":{"driver":"usb-storage","id":"ustick'"$plug_count"'","bus":"xhci.0","drive":"stick'"$plug_count"'","removable":true}}' ;;
      "cartkit-vm: suite ended"*) break ;;
    esac
  done
}

pids=()
sockets=""
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -z "$sockets" ] || rm -rf "$sockets"
}
trap cleanup EXIT

start_stick() {  # start_stick NAME LABEL PLUGIN-PARAMETERS...
  local name=$1
  make_volume "$work/$name.img" "$2"
  shift 2
  nbdkit -f -U "$sockets/$name.sock" "$build/emu/cartkit-nbd.so" image="$work/$name.img" "$@" &
  pids+=($!)
  wait_for 30 "nbdkit on $name" test -S "$sockets/$name.sock"
}

plugin=$build/emu/cartkit-nbd.so
[ -f "$plugin" ] || { echo "vm.sh: $plugin is missing: build first (it needs nbdkit-plugin-dev)" >&2; exit 1; }
fetch_kernel

# Under the build folder, not /tmp: the guest's /tmp is its own.
work=$build/vm-run
rm -rf "$work" && mkdir -p "$work/exchange"
exchange=$work/exchange
# Unix socket paths are short: a deep build folder would not fit.
sockets=$(mktemp -d /tmp/cartkit-vm.XXXXXX)
build_initramfs
make_rom "$exchange/game.rom"
make_rom "$exchange/flash.rom"
head -c 32768 /dev/urandom > "$exchange/save.sav"
cp "$exchange/save.sav" "$exchange/save-at-start.sav"
head -c 32768 /dev/urandom > "$exchange/new.sav"

# The stick under test, and a second one whose ROM window changes at every read,
# which only the cache guard mounts.
start_stick stick "$label" flash=0x04:0x0C flash-image="$exchange/game.rom" sram="$exchange/save.sav" \
  erase-gate="$exchange/erase-gate" command-gate="$exchange/gate" log="$exchange/stick.log"
start_stick guard WSC-GUARD flash=0x04:0x0C flash-image="$exchange/game.rom" sram=32768 changing-rom=1 \
  log="$exchange/guard.log"

printf '%s\n' "$top" "$build" > "$exchange/host-folders"
cat > "$exchange/run" <<EOF
export CARTKIT_BUILD='$build' CARTKIT_TOP='$top' EXCHANGE=/exchange LABEL='$label'
exec /bin/bash '$top/tests/vm/suite.sh'
EOF

: > "$work/console.log"
serve_requests &
pids+=($!)
started=$(date +%s)
set +e
timeout "$limit_seconds" qemu-system-x86_64 -cpu max -m 1024 -smp 1 -display none -no-reboot \
  -kernel "$kernel_dir/root/boot/vmlinuz-$kernel_version" -initrd "$work/initramfs.gz" \
  -append "console=ttyS0 quiet loglevel=3 panic=-1" \
  -serial "file:$work/console.log" -monitor none -qmp "unix:$sockets/qmp.sock,server=on,wait=off" \
  -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
  -virtfs "local,path=$exchange,mount_tag=exchange,security_model=none,multidevs=remap" \
  -device qemu-xhci,id=xhci \
  -drive "if=none,id=stick1,file=nbd:unix:$sockets/stick.sock,format=raw,cache=none" \
  -device usb-storage,id=ustick1,bus=xhci.0,drive=stick1,removable=on \
  -drive "if=none,id=guard,file=nbd:unix:$sockets/guard.sock,format=raw,cache=none" \
  -device usb-storage,id=uguard,bus=xhci.0,drive=guard,removable=on
qemu_status=$?
set -e
sleep 1  # the console's last lines reach the file reader
echo "vm.sh: the virtual machine ran $(format_seconds $(( $(date +%s) - started )))"
cleanup
pids=()
sockets=""

# The stick's save memory, written back by the plugin as it ended, must be what
# the guest wrote.
result=$(sed -n 's/^cartkit-vm: suite ended with status \([0-9]*\).*/\1/p' "$work/console.log" | tr -d '\r')
if [ "$qemu_status" -ne 0 ] || [ -z "$result" ]; then
  echo "vm.sh: the virtual machine did not finish the suite (qemu status $qemu_status)" >&2
  exit 1
fi
if [ "$result" -ne 0 ]; then
  echo "vm.sh: the suite failed in the virtual machine (status $result)" >&2
  exit 1
fi
cmp "$exchange/save.sav" "$exchange/new.sav" || { echo "vm.sh: the stick's save memory is not the written save" >&2; exit 1; }
echo "vm.sh: passed"

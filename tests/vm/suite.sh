#!/usr/bin/env bash
# The suite that scripts/vm.sh runs inside the virtual machine, as root in a
# chroot of the host's root. The device is a real USB stick to this kernel;
# no CARTKIT_DEVICE: the programs find it as on a user's machine.
# Environment: CARTKIT_BUILD, EXCHANGE (the folder shared with the host, which
# holds the cartridge's images and the plugins' logs), LABEL.
set -uo pipefail

cli=$CARTKIT_BUILD/src/cli/cartkit-cli
log=$EXCHANGE/stick.log
out=/tmp/vm-suite
media=/media/tester
export HOME=$out/home LC_ALL=C.UTF-8 LANG=C.UTF-8
unset CARTKIT_DEVICE
mkdir -p "$HOME" "$media"
failures=0

note() { printf '\n--- %s\n' "$*"; }
fail() { printf 'FAILED: %s\n' "$*"; failures=$((failures + 1)); }
check() {  # check DESCRIPTION COMMAND...: passes when the command succeeds
  local what=$1
  shift
  if "$@"; then printf 'ok: %s\n' "$what"; else fail "$what"; fi
}
# Conditions under TCG take their time: wait generously, never guess a moment.
wait_for() {  # wait_for SECONDS DESCRIPTION COMMAND...
  local seconds=$1 what=$2
  shift 2
  local deadline=$(( $(date +%s) + seconds ))
  until "$@"; do
    if [ "$(date +%s)" -ge "$deadline" ]; then fail "waited ${seconds}s for $what"; return 1; fi
    sleep 0.2
  done
}
# The same, for a condition that a running program brings about: when the
# program has ended first, it never will.
wait_on() {  # wait_on PID SECONDS DESCRIPTION COMMAND...
  local pid=$1 seconds=$2 what=$3
  shift 3
  local deadline=$(( $(date +%s) + seconds ))
  until "$@"; do
    if ! kill -0 "$pid" 2>/dev/null; then fail "the program ended before $what"; return 1; fi
    if [ "$(date +%s)" -ge "$deadline" ]; then fail "waited ${seconds}s for $what"; return 1; fi
    sleep 0.2
  done
}
# Runs the command line program and keeps what it printed and its status.
run() {  # run NAME ARGS...
  local name=$1
  shift
  "$cli" "$@" > "$out/$name.out" 2> "$out/$name.err"
  echo $? > "$out/$name.status"
  printf '$ cartkit-cli %s  -> %s\n' "$*" "$(cat "$out/$name.status")"
  sed 's/^/    /' "$out/$name.out" "$out/$name.err"
}
status_of() { cat "$out/$1.status"; }
said() { grep -q -- "$2" "$out/$1.out" "$out/$1.err"; }

# What a desktop's automounter does for a new stick: the by-label link (udev's
# job) and a mount under /media/USER/LABEL with its usual options.
stick_device() { blkid -c /dev/null -L "$1" 2>/dev/null; }
mount_stick() {  # mount_stick LABEL
  local dev
  dev=$(stick_device "$1") || return 1
  mkdir -p /dev/disk/by-label "$media/$1"
  ln -sfn "../../${dev#/dev/}" "/dev/disk/by-label/$1"
  mount -t vfat -o rw,nosuid,nodev,relatime,uid=1000,gid=1000,fmask=0022,dmask=0022,codepage=437,iocharset=utf8,shortname=mixed,utf8,flush,errors=remount-ro,showexec \
    "$dev" "$media/$1"
}
# The plugin's log from line FROM on: what a program did since then.
log_since() { tail -n "+$1" "$log"; }
log_lines() { wc -l < "$log"; }
holds_device() { awk -v pid="$1" '$2 == "FLOCK" && $5 == pid {found = 1} END {exit !found}' /proc/locks; }
stopped() { [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = T ]; }
gone() { ! test -e "/sys/block/$1"; }
# The host unplugs and replugs the stick when asked on the console. Either way
# the test goes on only when the kernel has seen it.
unplug_stick() {
  local name
  name=$(basename "$(stick_device "$LABEL")")
  echo "cartkit-vm: unplug"
  wait_for 120 "the kernel to lose the stick" gone "$name"
  umount -l "$stick"  # what the automounter does when a stick goes
}
replug_stick() {
  echo "cartkit-vm: replug"
  wait_for 120 "the kernel to find the stick again" stick_device "$LABEL" > /dev/null
  mount_stick "$LABEL" || fail "mount the stick again"
}
# Stops a program in the middle of its work, so that the device can go at the
# point the test chose; it goes on with kill -CONT. A program in a device
# access stops as that access ends.
freeze() { kill -STOP "$1"; }

mkdir -p "$out"
note "the stick"
wait_for 60 "the kernel to find the stick labelled $LABEL" stick_device "$LABEL" > /dev/null
mount_stick "$LABEL" || fail "mount the stick"
stick=$media/$LABEL
dev=$(stick_device "$LABEL")
check "the kernel calls the stick removable" test "$(cat "/sys/block/$(basename "$dev")/removable")" = 1
grep " $stick " /proc/mounts

note "discovery through the mount table, the removable flag and the label"
run devices devices
check "devices finds the stick" said devices "$stick"
check "by its label" grep -Eq "label: +\"$LABEL\"" "$out/devices.out"
check "as a removable drive" grep -Eq "removable: +yes" "$out/devices.out"
check "and takes it" grep -Eq "verdict: +taken" "$out/devices.out"

note "info"
run info info
check "info succeeds" test "$(status_of info)" = 0
check "info names the flash chip" said info "0x04"

note "dump, byte-exact"
run dump dump "$out/game.rom"
check "dump succeeds" test "$(status_of dump)" = 0
check "the dump is the cartridge's ROM" cmp "$out/game.rom" "$EXCHANGE/game.rom"

note "read-save, byte-exact"
run read-save read-save "$out/save.sav"
check "read-save succeeds" test "$(status_of read-save)" = 0
check "the save read is the cartridge's" cmp "$out/save.sav" "$EXCHANGE/save-at-start.sav"

note "write-save with its backup"
run write-save write-save "$EXCHANGE/new.sav"
check "write-save succeeds" test "$(status_of write-save)" = 0
backup=$(find "$HOME" -type f -newer "$out/save.sav" | head -n 1)
check "the backup is the save that was on the cartridge" cmp "$backup" "$EXCHANGE/save-at-start.sav"
run read-save-again read-save "$out/save-after.sav"
check "the cartridge holds the written save" cmp "$out/save-after.sav" "$EXCHANGE/new.sav"

note "flash with verify"
run flash flash "$EXCHANGE/flash.rom"
check "flash succeeds and verifies" test "$(status_of flash)" = 0
run dump-flashed dump "$out/flashed.rom"
check "the cartridge holds the flashed game" cmp "$out/flashed.rom" "$EXCHANGE/flash.rom"

note "the window under Xvfb: Info and a dump"
timeout 600 xvfb-run -a -s "-screen 0 1024x768x24" "$CARTKIT_BUILD/tests/vm/window_on_stick" "$out/window.rom" \
  > "$out/window.out" 2>&1
check "the window's Info and dump run to their end" test $? = 0
sed 's/^/    /' "$out/window.out"
check "Info names the flash chip" grep -q "MBM29DL400TC" "$out/window.out"
check "the window's dump is the cartridge's" cmp "$out/window.rom" "$EXCHANGE/flash.rom"

note "guard against the cache: the data file changes between two reads of the same bank"
mount_stick WSC-GUARD || fail "mount the guard stick"
# One read each: the program's own second read would see the change too (below).
CARTKIT_DEVICE=$media/WSC-GUARD run guard-1 dump --size 65536 --passes 1 "$out/guard-1.rom"
CARTKIT_DEVICE=$media/WSC-GUARD run guard-2 dump --size 65536 --passes 1 "$out/guard-2.rom"
CARTKIT_DEVICE=$media/WSC-GUARD run guard-3 dump --size 65536 "$out/guard-3.rom"
umount "$media/WSC-GUARD"
check "both reads of the bank succeed" test "$(status_of guard-1)$(status_of guard-2)" = 00
check "a dump's own second read sees the change: unstable, not confirmed" test "$(status_of guard-3)" = 4
# cmp -l lists each differing byte as "POSITION OLD NEW" (octal values).
check "the second read sees the first byte changed and nothing else, not a cached copy" \
  test "$(cmp -l "$out/guard-1.rom" "$out/guard-2.rom" | awk '{print $1}' | tr '\n' ' ')" = "1 "

note "two programs at once: the second is refused, the first is exact"
# The first dumps to a pipe that the test drains only after the second ran: it
# holds the device until its copy to the pipe ends.
mkfifo "$out/pipe"
"$cli" dump - > "$out/pipe" 2> "$out/first.err" &
first=$!
exec 3< "$out/pipe"
wait_on "$first" 300 "the first program held the device" holds_device "$first"
run second info
check "the second program is refused" test "$(status_of second)" != 0
check "it says the device is in use" said second "in use by another program"
cat <&3 > "$out/first.rom"
exec 3<&-
wait "$first"
check "the first program succeeds" test $? = 0
check "the first program's dump is exact" cmp "$out/first.rom" "$EXCHANGE/flash.rom"

note "hot-unplug during a dump"
mkdir -p "$out/unplug"
head -c 1000 /dev/urandom > "$out/unplug/old.rom"
cp "$out/unplug/old.rom" "$out/unplug-old.rom"
gate=$EXCHANGE/gate
echo 3 > "$gate"  # the initialisation and two bank selects pass; the third waits
from=$(( $(log_lines) + 1 ))
"$cli" dump --force --size 524288 "$out/unplug/old.rom" > "$out/unplug-dump.out" 2> "$out/unplug-dump.err" &
program=$!
wait_on "$program" 300 "the dump reached its third bank" sh -c "tail -n +$from '$log' | grep -q HELD"
freeze "$program"
rm "$gate"
wait_on "$program" 120 "it stopped" stopped "$program"
unplug_stick
kill -CONT "$program"
wait "$program"
check "the dump fails" test $? != 0
sed 's/^/    /' "$out/unplug-dump.out" "$out/unplug-dump.err"
check "it says the connection was lost" grep -q "Lost the connection to the device" "$out/unplug-dump.err"
check "the existing output is intact" cmp "$out/unplug/old.rom" "$out/unplug-old.rom"
part=$(find "$out/unplug" -name '*.part')
check "the .part holds the two whole banks read" test "$(stat -c %s "$part" 2>/dev/null)" = 131072
check "the .part is the cartridge's" cmp -n 131072 "$part" "$EXCHANGE/flash.rom"
check "nothing landed in the bare mount directory" test -z "$(ls -A "$stick")"

note "the stick plugged in again, then unplugged during an erase"
replug_stick
touch "$EXCHANGE/erase-gate"  # the erase does not end while it exists
from=$(( $(log_lines) + 1 ))
"$cli" flash "$EXCHANGE/game.rom" > "$out/unplug-flash.out" 2> "$out/unplug-flash.err" &
program=$!
# 0x10 after the unlock cycles starts the chip erase; the program then polls
# until the erase ends, which it does not while the gate stands.
wait_on "$program" 300 "the erase began" sh -c "tail -n +$from '$log' | grep -q 'value=0x0010'"
freeze "$program"
wait_on "$program" 120 "it stopped" stopped "$program"
unplug_stick
kill -CONT "$program"
wait "$program"
check "the flash fails" test $? != 0
sed 's/^/    /' "$out/unplug-flash.out" "$out/unplug-flash.err"
check "it says the connection was lost" grep -q "Lost the connection to the device" "$out/unplug-flash.err"
check "nothing landed in the bare mount directory" test -z "$(ls -A "$stick")"

note "plugged in again: a dump succeeds with no program restarted"
replug_stick
rm -f "$EXCHANGE/erase-gate"
head -c 524288 /dev/zero | tr '\0' '\377' > "$out/erased.rom"
run after-replug dump --size 524288 "$out/after-replug.rom"
check "the dump succeeds" test "$(status_of after-replug)" = 0
check "it shows the erased chip" cmp "$out/after-replug.rom" "$out/erased.rom"

note "every command sector of the whole suite reached the devices well formed"
# The counters' closing line names every kind, found or not.
faults() { grep -E "REJECT|UNKNOWN|refused" "$log" "$EXCHANGE/guard.log" | grep -v COUNTERS; }
faults | head -n 5
check "no command was rejected, unknown or refused" test -z "$(faults)"
check "the commands ran" grep -q "OK flash_stable" "$log"

printf '\n%s\n' "$([ "$failures" -eq 0 ] && echo "all passed" || echo "$failures failed")"
exit $(( failures > 0 ))

#!/usr/bin/env bash
# export-save against the real Mednafen: an exported save is loaded without
# complaint and written back byte-identical on SIGTERM, for a 32 KiB save
# (code 0x02) and for the 8 KiB export of a 32 KiB read of a code 0x01 game
# whose upper 24 KiB are all 0xFF; a read whose upper part differs is refused.
# And a backup from the emulated device (backup --for mednafen): its Mednafen
# file, copied into Mednafen's save folder, loads for the backup's NAME.wsc and
# is written back as the cartridge's save.
# Mednafen runs headless (Xvfb) with HOME in a temporary folder. Skipped, with
# a line that says so, where Mednafen is not installed.
# Usage: mednafen_roundtrip.sh [CARTKIT_CLI [CARTKIT_EMU]]
source "$(dirname "$0")/../../scripts/lib.sh"
cli=${1:-$build/src/cli/cartkit-cli}
emu=${2:-$build/emu/cartkit-emu}
PATH=$PATH:/usr/games  # where Debian puts it
if ! command -v mednafen >/dev/null || ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Mednafen or Xvfb is not installed (scripts/install-deps.sh --emulators installs them)"
  exit 0
fi

work=$(mktemp -d)
mednafen_pid=""
cleanup() {
  if [ -n "$mednafen_pid" ]; then kill -KILL "$mednafen_pid" 2>/dev/null || true; fi
  unmount_emu "$work/WSC-EMU" "$emu_pid"
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data
unset MEDNAFEN_HOME
mkdir -p "$HOME"
start_xvfb 640x480x24

# `rom FILE CODE`: a 128 KiB image with save type CODE and a correct checksum
# whose reset vector (jmp far F000:0000) leads to "cli; jmp $": it runs no
# code that could touch the save.
rom() {
  local file=$1 code=$2 sum
  head -c 131072 /dev/zero | tr '\0' '\377' >"$file"
  patch_at() { printf "$2" | dd of="$file" bs=1 seek="$1" conv=notrunc status=none; }
  patch_at 65536 '\xFA\xEB\xFE'
  patch_at $((131072 - 16)) '\xEA\x00\x00\x00\xF0'
  patch_at $((131072 - 10)) "\\x01\\x01\\x23\\x00\\x00\\x$code\\x04\\x00"
  sum=$(head -c $((131072 - 2)) "$file" | od -An -v -tu1 | awk '{ for (i = 1; i <= NF; i++) s += $i } END { print s % 65536 }')
  patch_at $((131072 - 2)) "$(printf '\\x%02X\\x%02X' $((sum & 255)) $((sum >> 8)))"
}

# `run_mednafen ROM`: loads ROM until its video is up (the save is read
# before), then SIGTERM, on which Mednafen writes the save and ends.
run_mednafen() {
  local log=$work/mednafen.log
  mednafen -sound 0 -video.driver softfb "$1" >"$log" 2>&1 &
  mednafen_pid=$!
  for _ in $(seq 200); do
    grep -q 'Initializing video' "$log" && break
    kill -0 "$mednafen_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM "$mednafen_pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$mednafen_pid" 2>/dev/null || break
    sleep 0.1
  done
  local status=0
  wait "$mednafen_pid" || status=$?
  mednafen_pid=""
  if [ "$status" -ne 0 ] || grep -q 'incorrect size' "$log"; then
    echo "FAIL: Mednafen ended with status $status:"
    cat "$log"
    return 1
  fi
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# `roundtrip NAME CODE SAVE SIZE`: exports SAVE for the game, has Mednafen load
# and write it, and compares what it wrote with the first SIZE bytes of SAVE.
roundtrip() {
  local name=$1 code=$2 save=$3 size=$4 target
  rom "$work/$name.wsc" "$code"
  target=$HOME/.mednafen/sav/$name.$(md5sum <"$work/$name.wsc" | cut -d' ' -f1).sav
  "$cli" export-save "$save" --rom "$work/$name.wsc" --for mednafen || { fail "$name: export-save failed"; return; }
  [ "$(stat -c %s "$target")" -eq "$size" ] || fail "$name: the export holds $(stat -c %s "$target") bytes, not $size"
  run_mednafen "$work/$name.wsc" || { failures=$((failures + 1)); return; }
  cmp -n "$size" "$target" "$save" && [ "$(stat -c %s "$target")" -eq "$size" ] ||
    fail "$name: Mednafen wrote back other bytes"
  "$cli" import-save "$target" --rom "$work/$name.wsc" --output "$work/$name.back.sav" &&
    cmp -n "$size" "$work/$name.back.sav" "$save" || fail "$name: import-save did not give the bytes back"
  [ "$failures" -gt 0 ] || echo "ok: $name ($size bytes) round-trips through Mednafen"
}

head -c 32768 /dev/urandom >"$work/code02.sav"
roundtrip code02 02 "$work/code02.sav" 32768

(head -c 8192 /dev/urandom; head -c 24576 /dev/zero | tr '\0' '\377') >"$work/code01.sav"
roundtrip code01 01 "$work/code01.sav" 8192

(head -c 8192 /dev/urandom; printf '\x00'; head -c 24575 /dev/zero | tr '\0' '\377') >"$work/upper.sav"
if "$cli" export-save "$work/upper.sav" --rom "$work/code01.wsc" --for mednafen --output "$work" 2>"$work/err"; then
  fail "a 32 KiB read whose upper part is not all one value was exported"
elif ! grep -q 'holds 32768 bytes; mednafen takes 8192 bytes' "$work/err"; then
  fail "the refusal does not name both sizes: $(cat "$work/err")"
else
  echo "ok: a read whose upper 24 KiB are not all one value is refused"
fi

# The backup's Mednafen file, from the emulated cartridge, where Mednafen looks.
head -c 32768 /dev/urandom >"$work/cart.sav"
rom "$work/cart.wsc" 02
mount_emu "$emu" "$work/WSC-EMU" --rom "$work/cart.wsc" --sram "$work/cart.sav"
if "$cli" --device "$work/WSC-EMU" backup "$work/backups" --for mednafen >"$work/backup.out" 2>&1; then
  folder=$work/backups/BANC23-v0
  md5=$(md5sum <"$folder/BANC23-v0.wsc" | cut -d' ' -f1)
  mkdir -p "$HOME/.mednafen/sav"
  cp "$folder/BANC23-v0.$md5.sav" "$HOME/.mednafen/sav/"
  if ! cmp -s "$folder/BANC23-v0.wsc" "$work/cart.wsc"; then
    fail "backup: NAME.wsc is not the cartridge's ROM"
  elif run_mednafen "$folder/BANC23-v0.wsc"; then
    cmp "$HOME/.mednafen/sav/BANC23-v0.$md5.sav" "$work/cart.sav" && echo "ok: a backup's Mednafen file loads in Mednafen" ||
      fail "backup: Mednafen wrote back other bytes than the cartridge's save"
  else
    failures=$((failures + 1))
  fi
else
  fail "backup --for mednafen failed: $(cat "$work/backup.out")"
fi

[ "$failures" -eq 0 ]

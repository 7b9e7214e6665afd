# Sourced by the scripts: where things are, and small helpers they share.
#   source "$(dirname "$0")/lib.sh"
# gives: top (the source tree), build (the native build, $CARTKIT_BUILD_DIR or
# build/), build_dir, as_root, mount_emu/unmount_emu, use_wine_prefix,
# start_xvfb/stop_xvfb, print_reports, fetch_debian_source, stage/stage_summary.
# shellcheck shell=bash
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CARTKIT_BUILD_DIR:-$top/build}

# The build directory of a variant (asan, fuzz, tsan, windows): beside the
# native one, so that $CARTKIT_BUILD_DIR moves them all together.
build_dir() {
  if [ -n "${CARTKIT_BUILD_DIR:-}" ]; then echo "$CARTKIT_BUILD_DIR-$1"; else echo "$top/build-$1"; fi
}

# Runs a command as root: directly when we are root, else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# `mount_emu EMU MOUNTPOINT [OPTION...]` starts the emulator program EMU on
# MOUNTPOINT (created if missing), its output in MOUNTPOINT.log, and waits
# until the device files show; sets emu_pid. Fails, with that output, when
# the emulator ends or has not mounted within ten seconds.
emu_pid=""
mount_emu() {
  local emu=$1 mnt=$2
  shift 2
  mkdir -p "$mnt"
  "$emu" "$@" "$mnt" >"$mnt.log" 2>&1 &
  emu_pid=$!
  for _ in $(seq 100); do
    [ -e "$mnt/K-DRIVER.DMP" ] && return 0
    kill -0 "$emu_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "The emulator did not mount $mnt:" >&2
  cat "$mnt.log" >&2
  return 1
}

# `unmount_emu MOUNTPOINT [PID]` ends the emulator PID (it unmounts itself on
# SIGTERM) and unmounts what is still mounted there. Safe to call twice.
unmount_emu() {
  local mnt=$1 pid=${2:-}
  if [ -n "$pid" ]; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if mountpoint -q "$mnt" 2>/dev/null; then
    fusermount3 -u "$mnt" 2>/dev/null || fusermount3 -u -z "$mnt" 2>/dev/null || true
  fi
}

# `use_wine_prefix DIR` points wine at the prefix DIR (made on first use), with
# no wineserver left from an earlier run.
use_wine_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all
  wineserver -k 2>/dev/null || true
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the wine prefix (first run only)"
    wineboot -i >/dev/null 2>&1
  fi
  wineserver -w
}

# `start_xvfb WxHxD` starts a private X server and exports DISPLAY once it
# accepts connections; `stop_xvfb` ends it.
xvfb_pid=""
start_xvfb() {
  local display=:$((100 + $$ % 800))
  Xvfb "$display" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X${display#:}" ] && return 0
    sleep 0.1
  done
  echo "The X server $display did not start" >&2
  return 1
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}

# `print_reports DIR TITLE` prints every report file the sanitizer left in DIR
# under TITLE; fails when there is one.
print_reports() {
  local dir=$1 title=$2 report
  compgen -G "$dir/*" >/dev/null || return 0
  echo "--- $title ---"
  for report in "$dir"/*; do
    echo "== $report"
    cat "$report"
  done
  return 1
}

# `fetch_debian_source PACKAGE DIR` downloads the newest source of PACKAGE
# that apt knows into DIR/download, unpacks it into DIR/src with Debian's
# patches applied, and prints its version. Adds a deb-src entry (the same
# archives as the binary entries) when apt knows no source yet.
debian_source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n 1
}
ensure_debian_source() {
  local package=$1 entry=/etc/apt/sources.list.d/cartkit-deb-src.sources
  [ -z "$(debian_source_version "$package")" ] || return 0
  echo "Adding a deb-src entry for Debian's archive: $entry" >&2
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$entry" >/dev/null
  else
    entry=/etc/apt/sources.list.d/cartkit-deb-src.list
    grep -h '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' | as_root tee "$entry" >/dev/null
  fi
  as_root apt-get update -qq
  [ -n "$(debian_source_version "$package")" ] || { echo "apt knows no source package $package" >&2; return 1; }
}
fetch_debian_source() {
  local package=$1 dir=$2 version p
  version=$(debian_source_version "$package")
  rm -rf "$dir/download" "$dir/src"
  mkdir -p "$dir/download" "$dir/src"
  (cd "$dir/download" && apt-get source --download-only -qq "$package=$version" >/dev/null)
  tar -xf "$dir"/download/*.orig.tar.* -C "$dir/src" --strip-components=1
  tar -xf "$dir"/download/*.debian.tar.* -C "$dir/src"
  while read -r p _; do
    case "$p" in '' | '#'*) continue ;; esac
    patch -d "$dir/src" -p1 -s <"$dir/src/debian/patches/$p"
  done <"$dir/src/debian/patches/series"
  echo "$version"
}

# Stage timing for scripts/test.sh: `stage NAME COMMAND...` runs the command,
# prints its wall time, and records it for `stage_summary`.
stage_names=()
stage_seconds=()
stage_results=()
stage() {
  local name=$1 started status=0
  shift
  printf '\n=== %s\n' "$name"
  started=$(date +%s)
  "$@" || status=$?
  local took=$(( $(date +%s) - started ))
  stage_names+=("$name")
  stage_seconds+=("$took")
  stage_results+=("$([ "$status" -eq 0 ] && echo passed || echo "FAILED ($status)")")
  printf '=== %s: %s in %s\n' "$name" "${stage_results[-1]}" "$(format_seconds "$took")"
  return "$status"
}

format_seconds() { printf '%d min %02d s' $(( $1 / 60 )) $(( $1 % 60 )); }

stage_summary() {
  local i total=0
  printf '\n%-14s %-12s %s\n' stage result "wall time"
  for i in "${!stage_names[@]}"; do
    printf '%-14s %-12s %s\n' "${stage_names[$i]}" "${stage_results[$i]}" "$(format_seconds "${stage_seconds[$i]}")"
    total=$(( total + stage_seconds[i] ))
  done
  printf '%-14s %-12s %s\n' total "" "$(format_seconds "$total")"
}

#!/usr/bin/env bash
# Builds the tree in a fresh Debian 13 (trixie) root with the project's own
# scripts (install-deps.sh, build.sh), runs the native tests there and makes
# and checks the Debian package (check-package.sh), installs that with apt in
# a second fresh root, and runs the installed programs there:
# cartkit-cli --version, cartkit-cli info with no device (its message and
# status 3), and the window on Qt's offscreen platform. Every package the
# package names (Depends and Recommends) must then be installed.
# The bootstrapped root is kept as a tarball, beside the packages apt
# fetched, in ${XDG_CACHE_HOME:-~/.cache}/cartkit/debian-trixie/; the logs
# and the package land in build-debian13/. Runs as root (through sudo).
# Usage: test-debian13.sh
source "$(dirname "$0")/lib.sh"
[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"

suite=trixie
cache=${XDG_CACHE_HOME:-$HOME/.cache}/cartkit/debian-$suite
base=$cache/base.tar.gz
archives=$cache/archives
out=$(build_dir debian13)
# Within the build root the tree is where a user would clone it.
tree=/root/cartkit

# The Debian mirror this machine's apt uses, so that the roots fetch from it too.
debian_mirror() {
  local uri
  uri=$(sed -n 's|^URIs:[[:space:]]*\([^[:space:]]*/debian\)/\{0,1\}[[:space:]]*$|\1|p' \
          /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
  [ -n "$uri" ] || uri=$(sed -n 's|^deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\([^[:space:]]*/debian\)/\{0,1\}[[:space:]].*|\2|p' \
                           /etc/apt/sources.list 2>/dev/null | head -n 1)
  echo "${uri:-http://deb.debian.org/debian}"
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# `run_logged LOG COMMAND...` runs COMMAND, a program that sets its own time
# limit with timeout, with its output in LOG; on failure shows the end of LOG.
# It runs in the background so that a signal to this script ends it at once
# (bash acts on a trap only once its foreground command is done).
step_pid=""
run_logged() {
  local log=$1 status=0
  shift
  "$@" >"$log" 2>&1 &
  step_pid=$!
  wait "$step_pid" || status=$?
  step_pid=""
  [ "$status" -eq 0 ] && return 0
  tail -n 40 "$log" >&2
  local step
  step=$(basename "$log" .log)
  [ "$status" -eq 124 ] && fail "$step took longer than its limit (log: $log)"
  fail "$step ended with status $status (log: $log)"
}

mkdir -p "$cache" "$archives/partial"
exec 9>"$cache/lock"
flock 9
fresh_dir "$out" >/dev/null
work=$(mktemp -d "${TMPDIR:-/var/tmp}/cartkit-debian13.XXXXXX")
mounts=()
window_pid=""
cleanup() {
  local i pid
  for pid in $step_pid $window_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[$i]}" 2>/dev/null || umount -l "${mounts[$i]}" || true
  done
  # Never delete through a mount that is still there (the bound /dev, the cache).
  if findmnt -rn -o TARGET | grep -q "^$work/"; then
    echo "Still mounted below $work, left in place:" >&2
    findmnt -rn -o TARGET | grep "^$work/" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  # Run through sudo, the logs and the package are the caller's.
  [ -z "${SUDO_UID:-}" ] || chown -R "$SUDO_UID:$SUDO_GID" "$out"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

bind() {
  mount "$@"
  mounts+=("${*: -1}")
}

# `new_root DIR` unpacks the cached base into DIR, ready for apt.
new_root() {
  local dir=$1
  mkdir -p "$dir"
  tar -C "$dir" -xzf "$base"
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  bind -t proc proc "$dir/proc"
  bind --bind /dev "$dir/dev"
  bind --bind /dev/pts "$dir/dev/pts"
  bind --bind "$archives" "$dir/var/cache/apt/archives"
}

# `in_root DIR [NAME=VALUE...] COMMAND...` runs COMMAND in DIR with a clean
# environment, as root; `chroot DIR "${root_env[@]}" ...` where the process
# itself is wanted (run_logged, the window).
root_env=(/usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive)
in_root() {
  local dir=$1
  shift
  chroot "$dir" "${root_env[@]}" "$@"
}

if [ ! -s "$base" ]; then
  command -v debootstrap >/dev/null || "$top/scripts/install-deps.sh" --debian13
  mirror=$(debian_mirror)
  echo "--- bootstrapping Debian $suite from $mirror (first run only)"
  run_logged "$out/debootstrap.log" timeout 1200 debootstrap --variant=minbase "$suite" "$work/bootstrap" "$mirror"
  tar -C "$work/bootstrap" --exclude='./var/cache/apt/archives/*.deb' -czf "$base.part" .
  mv "$base.part" "$base"
  rm -rf --one-file-system "$work/bootstrap"
fi

echo "--- building the package in a fresh Debian $suite root"
builder=$work/build
new_root "$builder"
mkdir -p "$builder$tree"
# The tree as it stands, without build directories or other ignored files.
(cd "$top" && git ls-files -z --cached --others --exclude-standard | xargs -0 -r ls -d 2>/dev/null | tar -cf - -T -) |
  tar -C "$builder$tree" -xf -
in_root "$builder" apt-get update -qq
run_logged "$out/install-deps.log" chroot "$builder" "${root_env[@]}" timeout 1800 "$tree/scripts/install-deps.sh"
run_logged "$out/build.log" chroot "$builder" "${root_env[@]}" timeout 3600 "$tree/scripts/build.sh"
run_logged "$out/native-tests.log" chroot "$builder" "${root_env[@]}" timeout 1200 ctest --test-dir "$tree/build" --output-on-failure -j2
grep -h "tests passed" "$out/native-tests.log"
run_logged "$out/check-package.log" chroot "$builder" "${root_env[@]}" timeout 600 "$tree/scripts/check-package.sh" --built
tail -n 1 "$out/check-package.log"
deb=$(ls "$builder$tree"/build/package/cartkit_*.deb)
cp "$deb" "$out/"
deb=$out/$(basename "$deb")
version=$(dpkg-deb -f "$deb" Version)
echo "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# A plain build takes Qt 6 where the release has 6.5 or later, as this one.
grep -q 'libqt6core' <<<"$depends" || fail "the package is not built on Qt 6"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"

echo "--- installing it with apt in a second fresh root"
installer=$work/install
new_root "$installer"
cp "$deb" "$installer/root/"
in_root "$installer" apt-get update -qq
run_logged "$out/apt-install.log" chroot "$installer" "${root_env[@]}" timeout 1200 apt-get install -y "/root/$(basename "$deb")"
# Each name, or one of its alternatives, must be installed: a name the release
# does not have is skipped by apt when recommended.
for field in Depends Recommends; do
  dpkg-deb -f "$deb" "$field" | tr ',' '\n' | sed -e 's/([^)]*)//g' -e 's/[[:space:]]//g' | while read -r choice; do
    [ -n "$choice" ] || continue
    found=""
    for name in ${choice//|/ }; do
      if in_root "$installer" dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
        found=$name
      fi
    done
    [ -n "$found" ] || fail "$field names $choice, which apt did not install on Debian $suite"
  done
done
echo "Every package it depends on and recommends is installed."

echo "--- the installed programs"
got=$(in_root "$installer" cartkit-cli --version)
[ "$got" = "cartkit-cli $version" ] || fail "cartkit-cli --version printed '$got'"
echo "$got"

status=0
got=$(chroot "$installer" "${root_env[@]}" timeout 60 cartkit-cli info 2>&1) || status=$?
echo "cartkit-cli info (no device), status $status: $got"
[ "$status" -eq 3 ] || fail "cartkit-cli info with no device ended with status $status, not 3"
grep -qF 'No device found: no removable volume labelled "WSC..."' <<<"$got" ||
  fail "cartkit-cli info with no device did not say so"

# The window has started once its console's first line is in the session log;
# it must still be running a moment later.
chroot "$installer" "${root_env[@]}" QT_QPA_PLATFORM=offscreen cartkit >"$out/window.log" 2>&1 &
window_pid=$!
for _ in $(seq 300); do
  grep -qs 'started' "$installer"/root/.local/*/cartkit/logs/cartkit-*.log && break
  kill -0 "$window_pid" 2>/dev/null || { cat "$out/window.log" >&2; fail "the window ended at its start"; }
  sleep 0.2
done
grep -hs 'started' "$installer"/root/.local/*/cartkit/logs/cartkit-*.log ||
  { cat "$out/window.log" >&2; fail "the window wrote no first line within 60 s"; }
sleep 3
kill -0 "$window_pid" 2>/dev/null || { cat "$out/window.log" >&2; fail "the window ended after its start"; }
kill "$window_pid"
wait "$window_pid" 2>/dev/null || true
window_pid=""
echo "The window ran on the offscreen platform."
echo "The package built and installed on Debian $suite."

#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# skipping those already present. Usage: install-deps.sh [--windows]
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qtbase5-dev qttools5-dev qttools5-dev-tools
          googletest libgtest-dev zlib1g-dev libfuse3-dev fuse3 xvfb xauth
          fonts-dejavu-core fonts-noto-cjk qttranslations5-l10n clang)
if [ "${1:-}" = "--windows" ]; then
  packages=(cmake ninja-build googletest g++-mingw-w64-x86-64 wine wine64)
fi
# The Debian package, its manual pages and icons, and the checks run on it.
[ "${1:-}" = "--windows" ] || packages+=(dpkg-dev file help2man librsvg2-bin bash-completion
                                         lintian desktop-file-utils appstream)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Builds the tree and makes the Debian package cartkit_<version>_<arch>.deb in
# build/package/ (or $CARTKIT_BUILD_DIR/package/) with CPack; prints its path.
# Usage: package.sh [--built]   (--built: the build tree is current, take it as it is)
source "$(dirname "$0")/lib.sh"

[ "${1:-}" = "--built" ] || "$top/scripts/build.sh" >&2
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" 2>&1 || {
  cat "$build/cpack.log" >&2
  exit 1
}
rm -rf "$build/package/_CPack_Packages"
ls "$build"/package/cartkit_*.deb

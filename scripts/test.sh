#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the native suite, the
# same suite under AddressSanitizer and UBSan, every fuzz target for a short
# while, and the Windows suite under wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${CARTKIT_BUILD_DIR:-$top/build}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j2
"$top/scripts/check-package.sh"
"$top/scripts/test-sanitizers.sh"
"$top/scripts/fuzz.sh" 25
"$top/scripts/test-windows.sh"

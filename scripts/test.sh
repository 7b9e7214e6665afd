#!/usr/bin/env bash
# Checks that every include points down the layers, installs what is missing,
# builds, and runs every test, stage by stage: the native suite, the same
# built on Qt 6, saves exported for the real Mednafen, the suite in a virtual
# machine with the device as a real USB stick, the Debian package's checks,
# the package built and installed in fresh Debian 13 roots, the suite again
# under AddressSanitizer and UBSan, every fuzz target for a short while, and
# the Windows programs and tests under wine. Prints each stage's wall time as
# it ends and a table of them all at the end; stops at the first stage that
# fails.
source "$(dirname "$0")/lib.sh"

native_tests() { (cd "$build" && ctest --output-on-failure -j2); }
dependencies() {
  "$top/scripts/install-deps.sh" && "$top/scripts/install-deps.sh" --qt6 && "$top/scripts/install-deps.sh" --vm &&
    "$top/scripts/install-deps.sh" --windows && "$top/scripts/install-deps.sh" --debian13 &&
    { "$top/scripts/install-deps.sh" --emulators || echo "Mednafen could not be installed: the emulators stage is skipped"; }
}

trap 'stage_summary' EXIT
stage includes "$top/scripts/check-includes.sh"
stage dependencies dependencies
stage format "$top/scripts/check-format.sh"
stage build "$top/scripts/build.sh"
stage "native tests" native_tests
stage qt6 "$top/scripts/test-qt6.sh"
stage emulators "$top/tests/emulators/mednafen_roundtrip.sh"
stage vm "$top/scripts/vm.sh"
stage package "$top/scripts/check-package.sh" --built
stage debian13 "$top/scripts/test-debian13.sh"
stage sanitizers "$top/scripts/test-sanitizers.sh"
stage fuzzing "$top/scripts/fuzz.sh" 25
stage windows "$top/scripts/test-windows.sh"

#!/usr/bin/env bash
# Builds everything on Qt 6 into build-qt6/ (or $CARTKIT_BUILD_DIR-qt6) and
# runs the whole native test suite there. Debian 12's Qt 6.4 is older than
# the default takes (it builds on Qt 5 there), so it is asked for by name.
source "$(dirname "$0")/lib.sh"
build=$(build_dir qt6)

"$top/scripts/install-deps.sh" --qt6
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARTKIT_QT_MAJOR=6 >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build" && ctest --output-on-failure -j2

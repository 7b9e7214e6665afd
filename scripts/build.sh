#!/usr/bin/env bash
# Configures and builds into build/ (or $CARTKIT_BUILD_DIR).
source "$(dirname "$0")/lib.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

#!/usr/bin/env bash
# Cross-builds both programs, the Windows tests and cartkit-<version>-win64.zip
# into build-windows/ (or $CARTKIT_BUILD_DIR-windows), against the static Qt
# for Windows that scripts/build-qt-windows.sh builds once and then reuses.
# The tests under wine need the native emulator: it is built too.
source "$(dirname "$0")/lib.sh"
native=$build
build=$(build_dir windows)

"$top/scripts/install-deps.sh" --windows
qt=$("$top/scripts/build-qt-windows.sh" | tee -a /dev/stderr | tail -n 1)

emu=$native/emu/cartkit-emu
if [ ! -x "$emu" ]; then
  if [ -f "$native/build.ninja" ]; then cmake --build "$native" --target cartkit-emu; else "$top/scripts/build.sh"; fi
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARTKIT_CORE_ONLY=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw64.cmake" -DCARTKIT_QT_WINDOWS="$qt" -DCARTKIT_QT_MAJOR=5 \
  -DQt5LinguistTools_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools \
  -DCARTKIT_NATIVE_EMU="$emu" >/dev/null
cmake --build "$build" -j"$(nproc)"

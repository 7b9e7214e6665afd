#!/usr/bin/env bash
# ThreadSanitizer over the code that runs threads: the job, workbench and CLI
# tests. Debian's Qt is not built for ThreadSanitizer, so its locking is
# invisible and every queued signal from a job thread is reported as a race.
# This script therefore builds QtBase (QtCore, QtGui, QtWidgets, QtTest) with
# -sanitize thread from Debian's source once, caches it in
# ${XDG_CACHE_HOME:-~/.cache}/cartkit/ keyed by Qt version and options, builds
# cartkit against it with -fsanitize=thread into build-tsan/ (or
# $CARTKIT_BUILD_DIR-tsan) and runs those tests. Too long for CI (the Qt build
# takes over 20 minutes on two cores): run it by hand, see docs/testing.md.
# Usage: tsan.sh [CTEST_REGEX]
source "$(dirname "$0")/lib.sh"
build=$(build_dir tsan)
tests=${1:-'^(test_(read_rom|read_ram|write_ram|write_flash)_job|test_job_stops|ui_window_job_test|test_device_safety|ui_window_device_use_test|ui_tab_wsc_test|ui_setting_wsc_test|test_cli_(units|commands|dat))$'}

"$top/scripts/install-deps.sh"

# Only what the tests need: no OpenGL, D-Bus, ICU, SQL, network or X11 (the
# tests run on the offscreen platform), bundled third-party code.
qt_options=(-release -force-debug-info -shared -opensource -confirm-license -sanitize thread
            -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -no-xcb -no-glib -no-feature-sql
            -no-feature-network -no-feature-printer -no-feature-concurrent -no-feature-xml
            -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-pcre -qt-harfbuzz)

ensure_debian_source qtbase-opensource-src
version=$(debian_source_version qtbase-opensource-src)
key=$(printf '%s %s' "$version" "${qt_options[*]}" | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/cartkit/qt-tsan-$key
qt=$cache/install

if [ ! -f "$qt/lib/cmake/Qt5Widgets/Qt5WidgetsConfig.cmake" ]; then
  echo "Building Qt $version with ThreadSanitizer into $cache (once; over 20 minutes)"
  started=$(date +%s)
  rm -rf "$cache/build"
  mkdir -p "$cache/build"
  fetch_debian_source qtbase-opensource-src "$cache" >/dev/null
  (cd "$cache/build" && "$cache/src/configure" -prefix "$qt" "${qt_options[@]}" >"$cache/configure.log" 2>&1) \
    || { echo "Qt configure failed: see $cache/configure.log" >&2; exit 1; }
  make -C "$cache/build" -j"$(nproc)" >"$cache/make.log" 2>&1 \
    || { echo "Qt build failed: see $cache/make.log" >&2; exit 1; }
  make -C "$cache/build" install >"$cache/install.log" 2>&1
  rm -rf "$cache/download" "$cache/src" "$cache/build"
  echo "Qt built in $(( ($(date +%s) - started) / 60 )) min"
fi

sanitized_build "-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_PREFIX_PATH="$qt" -DCARTKIT_QT_MAJOR=5 -DQt5LinguistTools_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools

reports=$(fresh_dir "$build/tsan-reports")
# Reports also go to files: the emulator and the CLI run as processes of their own.
export TSAN_OPTIONS="halt_on_error=1:abort_on_error=1:second_deadlock_stack=1:log_path=$reports/tsan"
status=0
(cd "$build" && ctest --output-on-failure -R "$tests") || status=$?
print_reports "$reports" "ThreadSanitizer reports" || status=1
exit "$status"

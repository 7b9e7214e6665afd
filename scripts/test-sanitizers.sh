#!/usr/bin/env bash
# Builds everything with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer into build-asan/ (or $CARTKIT_BUILD_DIR-asan) and
# runs the whole native test suite once. Any report stops the process that made
# it. Reports go to files as well, so that one from a process no test waits on
# (the emulator, the CLI started by a test) still fails the run.
source "$(dirname "$0")/lib.sh"
build=$(build_dir asan)

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" >/dev/null
cmake --build "$build" -j"$(nproc)"

reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
# Whole allocation stacks, so that a leak report names who allocated.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
# Only leaks of other people's libraries, each named precisely and explained there.
suppressions=$top/tests/sanitizers/lsan.supp
if [ -f "$suppressions" ]; then export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"; fi

status=0
(cd "$build" && ctest --output-on-failure -j2) || status=$?
print_reports "$reports" "sanitizer reports" || status=1
exit "$status"

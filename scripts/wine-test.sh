#!/usr/bin/env bash
# Runs one Windows test program under wine, for ctest:
#   wine-test.sh OUTPUT-FOLDER PROGRAM.exe [ARGUMENTS...]
# The processes wine starts along the way (its background services; the
# desktop, which the first window of a session brings up and which stays until
# no program needs it) inherit the program's output. Were that ctest's pipe,
# ctest would wait for them too, to the test's time limit. They get a file
# instead, OUTPUT-FOLDER/PROGRAM.exe.output, shown when the program ends and
# kept for a program that ctest stopped.
set -uo pipefail
folder=$1
shift
mkdir -p "$folder"
output=$folder/$(basename "$1").output
wine "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
# A test program that began its tests must say it ended them: a program that
# went quiet half-way, or whose run was cut short, has not passed, whatever
# its status.
begun() { grep -q -e '^\*\*\*\*\*\*\*\*\* Start testing of' -e '^\[==========\] Running' "$output"; }
ended() { grep -q -e '^\*\*\*\*\*\*\*\*\* Finished testing of' -e '^\[==========\] .* ran\.' "$output"; }
if [ "$status" -eq 0 ] && begun && ! ended; then
  echo "wine-test.sh: $(basename "$1") ended (status 0) before the end of its tests: treated as a failure" >&2
  exit 1
fi
exit "$status"

#!/usr/bin/env bash
# Every program answers --version with its name and the project's version, and
# the window does so without a display.
# Usage: test_versions.sh VERSION PROGRAM...
set -uo pipefail
version=$1
shift
status=0
for program in "$@"; do
    name=$(basename "$program")
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version 2>&1)
    if [ "$got" = "$name $version" ]; then
        echo "ok: $got"
    else
        echo "FAIL: $name --version printed '$got', expected '$name $version'"
        status=1
    fi
done
exit "$status"

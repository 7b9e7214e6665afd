#!/usr/bin/env bash
# The include check on a small tree of its own: each include that climbs the
# layers (folder-qualified or flat, from src/ or from emu/) is named by its
# file and line, and nothing else is.
# Usage: test_check_includes.sh CHECK_SCRIPT
set -uo pipefail
check=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
# `put PATH LINE...` writes a file of the tree, one line per argument.
put() {
  local path=$tree/$1
  shift
  mkdir -p "$(dirname "$path")"
  printf '%s\n' "$@" >"$path"
}

# A tree that keeps every rule: down the layers, skipping some, flat and
# qualified, device's use of text, names that are not ours, an ambiguous name
# whose folders are both allowed, and tests that include anything.
put src/platform/volumes.h '#pragma once'
put src/text/line_safe.h '#pragma once'
put src/device/bus.h '#pragma once' '#include "platform/volumes.h"' '#include "line_safe.h"'
put src/cart/header.h '#include "bus.h"'
put src/dat/index.h '#include <vector>' '#include "text/line_safe.h"'
put src/jobs/dump.cpp '#include "dump.h"' '#include "header.h"' '#include "volumes.h"' '#include "moc_dump.cpp"'
put src/jobs/dump.h '#pragma once'
put src/ui/console.h '#include "dump.h"'
put src/cli/console.h '#include "jobs/dump.h"'
put src/app/main.cpp '#include "console.h"' '#  include "../ui/console.h"'
put emu/device.cpp '#include "device.h"' '#include <cstdint>'
put emu/device.h '#pragma once'
put tests/jobs/test_dump.cpp '#include "main.cpp"'
output=$(bash "$check" "$tree" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "a tree that keeps the layers fails ($status): $output"

# The same tree with one fault per row: the file, then the line the check must name.
faults=(
  "src/device/bus.h|#include \"jobs/dump.h\"|src/device/bus.h:4: #include \"jobs/dump.h\": device/ may not include jobs/, above it"
  "src/cart/header.h|#include \"index.h\"|src/cart/header.h:2: #include \"index.h\": cart/ may not include dat/, beside it, on the same layer"
  "src/ui/console.h|#include \"cli/console.h\"|src/ui/console.h:2: #include \"cli/console.h\": ui/ may not include cli/, beside it, on the same layer"
  "src/text/line_safe.h|#include \"bus.h\"|src/text/line_safe.h:2: #include \"bus.h\": text/ may not include device/, beside it, on the same layer"
  "src/platform/volumes.h|#include \"line_safe.h\"|src/platform/volumes.h:2: #include \"line_safe.h\": platform/ may not include text/, above it"
  "src/jobs/dump.h|#include \"console.h\"|src/jobs/dump.h:2: #include \"console.h\": jobs/ may not include cli/, above it (the name is in cli ui: qualify it)"
  "src/jobs/dump.h|#include \"../app/main.cpp\"|src/jobs/dump.h:2: #include \"../app/main.cpp\": jobs/ may not include app/, above it"
  "emu/device.cpp|#include \"bus.h\"|emu/device.cpp:3: #include \"bus.h\": emu/ includes nothing from src/ (found in src/device/)"
  "emu/device.h|#include \"text/line_safe.h\"|emu/device.h:2: #include \"text/line_safe.h\": emu/ includes nothing from src/ (found in src/text/)"
  "src/vault/store.h|#pragma once|src/vault/: a folder with no layer: give it one in scripts/check-includes.sh"
  "src/loose.h|#pragma once|src/loose.h: a file outside the folders of src/: move it into the folder of its layer"
)
for row in "${faults[@]}"; do
  IFS='|' read -r file added expected <<<"$row"
  copy=$(mktemp -d)
  cp -r "$tree"/. "$copy"
  mkdir -p "$(dirname "$copy/$file")"
  echo "$added" >>"$copy/$file"
  output=$(bash "$check" "$copy" 2>/dev/null)
  status=$?
  [ "$status" -ne 0 ] || fail "$file: '$added' passes"
  [ "$output" = "$expected" ] || fail "$file: '$added': expected [$expected], the check says [$output]"
  rm -rf "$copy"
done

[ "$failures" -eq 0 ] && echo "check-includes: every fault named, the clean tree passes"
exit $((failures > 0))

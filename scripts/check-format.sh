#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of src/, emu/, tests/ or bench/
# differs from the house style (.clang-format). The style was measured with
# clang-format 14 (Debian 12's); other versions format some lines otherwise,
# so without it the check says it was skipped.
# Usage: check-format.sh
source "$(dirname "$0")/lib.sh"
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ] || ! "$format" --version | grep -q 'version 14\.'; then
  echo "SKIPPED: the house style is checked with clang-format 14 (Debian 12's clang-format package)"
  exit 0
fi
cd "$top"
mapfile -t files < <(git ls-files 'src/*.h' 'src/*.cpp' 'emu/*.h' 'emu/*.cpp' 'tests/*.h' 'tests/*.cpp' \
  'bench/*.h' 'bench/*.cpp')
unformatted=()
for file in "${files[@]}"; do
  "$format" --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ "${#unformatted[@]}" -gt 0 ]; then
  printf '%s\n' "${unformatted[@]}"
  echo "${#unformatted[@]} file(s) differ from the house style: run $format -i on them" >&2
  exit 1
fi
echo "Format: ${#files[@]} files in the house style"

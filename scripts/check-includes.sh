#!/usr/bin/env bash
# Fails, naming the file and line, when an #include in src/ points up the
# layers, or when emu/ includes anything from src/ (the emulator stands for
# the device and shares no code with the program it answers). Tests, bench
# and fuzz may include anything and are not read.
#
# The layers of src/, top to bottom; a folder may include its own folder and
# any folder on a lower layer, skipping layers:
#   app
#   ui, cli
#   jobs
#   cart, dat
#   device, text
#   platform
# Folders of one layer do not include each other (the window and the command
# line, the cartridge and the game lists, stay apart), with one exception the
# tree has: device uses text's line-safe text for what it reads from the
# system; text includes nothing.
#
# An include is read as the compiler reads it: first beside the including
# file, then folder-qualified ("device/bus.h" is src/device/bus.h), then, for a
# flat name ("bus.h"), the file of that name in src/. A name that is in more
# than one folder fails only when one of them would climb. Names found in none
# (Qt's, the build's generated headers) are not ours and are skipped.
#
# Usage: check-includes.sh [TREE]   (TREE: the source tree, by default this one)
set -euo pipefail
tree=$(cd "${1:-$(dirname "$0")/..}" && pwd)

declare -A layer=([app]=0 [ui]=1 [cli]=1 [jobs]=2 [cart]=3 [dat]=3 [device]=4 [text]=4 [platform]=5)
declare -A sideways=([device:text]=1)

# Every file in src/ by its path inside its folder ("bus.h", or "sub/x.h"):
# the folders that hold it, space-separated.
declare -A holders=()
while IFS= read -r -d '' path; do
  rest=${path#"$tree"/src/}
  folder=${rest%%/*}
  holders[${rest#*/}]+="$folder "
done < <(find "$tree/src" -mindepth 2 -type f -print0 | sort -z)

# The src/ folder of an absolute path, empty outside src/.
src_folder() {
  case "$1" in "$tree"/src/*/*) local rest=${1#"$tree"/src/}; echo "${rest%%/*}" ;; esac
}

# The folders that an include of name from the file at dir may reach.
targets() {
  local dir=$1 name=$2 beside
  beside=$(realpath -m "$dir/$name")
  if [ -f "$beside" ]; then
    beside=$(src_folder "$beside")
    echo "${beside:--}"  # "-": beside it, outside src/
  elif [ -f "$tree/src/$name" ] && [[ $name == */* ]]; then
    echo "${name%%/*}"
  else
    echo "${holders[$name]:-}"
  fi
}

may_include() {
  local from=$1 to=$2
  [ "$from" = "$to" ] || [ "${layer[$to]}" -gt "${layer[$from]}" ] || [ -n "${sideways[$from:$to]:-}" ]
}

findings=0
files=0
report() {
  echo "$1"
  findings=$((findings + 1))
}

for folder_path in "$tree"/src/*/; do
  folder=$(basename "$folder_path")
  [ -n "${layer[$folder]:-}" ] || report "src/$folder/: a folder with no layer: give it one in scripts/check-includes.sh"
done

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"'
while IFS= read -r -d '' file; do
  files=$((files + 1))
  relative=${file#"$tree"/}
  case "$relative" in emu/*) from=emu ;; *) from=$(src_folder "$file") ;; esac
  if [ -z "$from" ]; then
    report "$relative: a file outside the folders of src/: move it into the folder of its layer"
    continue
  fi
  [ "$from" = emu ] || [ -n "${layer[$from]:-}" ] || continue  # its folder was reported above
  while IFS=: read -r line text; do
    name=${text#*\"}
    name=${name%%\"*}
    read -r -a reached <<<"$(targets "$(dirname "$file")" "$name")"
    for to in "${reached[@]}"; do
      [ "$to" != "-" ] || continue
      if [ "$from" = emu ]; then
        report "$relative:$line: #include \"$name\": emu/ includes nothing from src/ (found in src/$to/)"
        break
      elif [ -z "${layer[$to]:-}" ]; then
        continue  # a folder with no layer, reported above
      elif ! may_include "$from" "$to"; then
        if [ "${layer[$to]}" -eq "${layer[$from]}" ]; then where="beside it, on the same layer"; else where="above it"; fi
        also=""
        [ "${#reached[@]}" -eq 1 ] || also=" (the name is in ${reached[*]}: qualify it)"
        report "$relative:$line: #include \"$name\": $from/ may not include $to/, $where$also"
        break  # once per include, whichever of its folders
      fi
    done
  done < <(grep -nE "$include_pattern" "$file" | sed -E 's/^([0-9]+):.*"([^"]+)".*/\1:"\2"/')
done < <(find "$tree/src" "$tree/emu" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -print0 | sort -z)

if [ "$findings" -gt 0 ]; then
  echo "$findings include(s) against the layers" >&2
  exit 1
fi
echo "Includes: $files files in src/ and emu/, every include points down the layers"

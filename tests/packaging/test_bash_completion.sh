#!/usr/bin/env bash
# The bash completion of cartkit-cli against the program's own --help: it
# offers every command and option the help names and nothing the help does
# not, each command's options after that command, the ROM size words, and file
# and directory names.
# Usage: test_bash_completion.sh COMPLETION_SCRIPT CARTKIT_CLI
set -uo pipefail
completion=$1
cli=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

help=$("$cli" --help) || { echo "FAIL: $cli --help exited $?"; exit 1; }
# shellcheck source=/dev/null
source "$completion"

# The candidates, one per line and sorted, for a command line whose last word
# is the one being completed.
candidates() {
    COMP_WORDS=(cartkit-cli "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _cartkit_cli 2>/dev/null
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort -u
}
options_in() { perl -ne 'print "$1\n" while /(?<![\w-])(--[a-z][a-z-]*[a-z]|-[a-zA-Z])(?![\w-])/g' | sort -u; }
words() { printf '%s' "${1//$'\n'/ }"; }
same() { # what, expected, offered
    [ "$2" = "$3" ] || fail "$1: expected [$(words "$2")], the completion offers [$(words "$3")]"
}
# A synopsis names long options; their short forms ("-f/--force", "-q, --quiet")
# belong with them.
short_forms=$(perl -ne 'print "$2 $1\n" while /(?<![\w-])(-[a-zA-Z])(?:, ?|\/)(--[a-z][a-z-]*)/g' <<<"$help" | sort -u)
with_short_forms() { awk 'NR == FNR { short[$1] = $2; next } { print; if ($1 in short) print short[$1] }' \
                         <(printf '%s\n' "$short_forms") - | sort -u; }
missing() { comm -23 <(printf '%s\n' "$1") <(printf '%s\n' "$2") | grep .; }

commands=$(awk '/^Commands:/ { in_list = 1; next }
                in_list && /^[^ ]/ { in_list = 0 }
                in_list && /^  [a-z]/ { print $1 }' <<<"$help" | sort -u)
[ -n "$commands" ] || fail "no commands found in the help"
same "commands" "$commands" "$(candidates '')"

global=$(candidates -)
all_offered=$global
for command in $commands; do
    offered=$(candidates "$command" -)
    all_offered=$(printf '%s\n%s\n' "$all_offered" "$offered" | sort -u)
    synopsis=$(grep -E "^  $command( |\$)" <<<"$help" | options_in | with_short_forms)
    extra=$(comm -23 <(printf '%s\n' "$offered") <(printf '%s\n%s\n' "$global" "$synopsis" | sort -u) | grep .) &&
        fail "$command: offers $(words "$extra"), which its synopsis does not name"
    absent=$(missing "$synopsis" "$offered") && fail "$command: does not offer $(words "$absent")"
    [ "$(candidates --device /tmp "$command" -)" = "$offered" ] || fail "$command: --device DIR before it changes its options"
done
same "options" "$(options_in <<<"$help")" "$all_offered"

# A command of a group ("dat add") after its group's word, with its own options.
for command in $commands; do
    subcommands=$(awk -v group="$command" '/^Commands:/ { in_list = 1; next }
                                           in_list && /^[^ ]/ { in_list = 0 }
                                           in_list && /^  [a-z]/ && $1 == group && $2 ~ /^[a-z]/ { print $2 }' \
                      <<<"$help" | sort -u)
    [ -n "$subcommands" ] || continue
    same "$command" "$subcommands" "$(candidates "$command" '')"
    for subcommand in $subcommands; do
        synopsis=$(grep -E "^  $command $subcommand( |\$)" <<<"$help" | options_in | with_short_forms)
        same "$command $subcommand" "$(printf '%s\n%s\n' "$global" "$synopsis" | grep . | sort -u)" \
            "$(candidates "$command" "$subcommand" -)"
    done
done

sizes=$( (echo auto; grep -oE '\b[0-9]+Mb\b' <<<"$help") | sort -u)
same "dump --size" "$sizes" "$(candidates dump --size '')"
same "dump --size 1" "$(grep '^1' <<<"$sizes")" "$(candidates dump --size 1)"
same "read-save --size" "auto" "$(candidates read-save --size '')"
same "dump --passes" "$(printf '1\n2\nauto')" "$(candidates dump --passes '')"
targets=$(grep -oE -- '--for [a-z|]+' <<<"$help" | head -n 1 | cut -d' ' -f2 | tr '|' '\n' | sort -u)
same "export-save --for" "$targets" "$(candidates export-save --for '')"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir "saves dir"
touch "game one.ws" "game two.wsc" "saves dir/a.sav"
same "dump FILE" "$(printf 'game one.ws\ngame two.wsc')" "$(candidates dump g)"
same "write-save FILE in a directory" "saves dir/a.sav" "$(candidates write-save 'saves dir/')"
same "--device DIR" "saves dir" "$(candidates --device '')"
same "export-save --output DIR" "saves dir" "$(candidates export-save --output '')"
same "import-save --output SAVE" "saves dir/a.sav" "$(candidates import-save --output 'saves dir/')"
same "--rom ROM" "$(printf 'game one.ws\ngame two.wsc')" "$(candidates export-save --rom g)"
mkdir -p data/cartkit/dats
touch "data/cartkit/dats/Set one.dat" data/cartkit/dats/set.XML data/cartkit/dats/notes.txt
same "dat remove NAME" "$(printf 'Set one.dat\nset.XML')" "$(XDG_DATA_HOME=$work/data candidates dat remove '')"

[ "$failures" -eq 0 ] && echo "bash completion agrees with cartkit-cli --help"
[ "$failures" -eq 0 ]

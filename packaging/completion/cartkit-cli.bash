# bash completion for cartkit-cli                          -*- shell-script -*-

_cartkit_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    [[ $COMP_CWORD -gt 0 ]] && prev=${COMP_WORDS[COMP_CWORD - 1]}

    local commands='devices info dump read-save backup write-save saves export-save import-save flash verify dat'
    local dat_commands='add list remove'
    local global_options='--device -q --quiet -h --help --version'
    local rom_sizes='auto 4Mb 8Mb 16Mb 32Mb 64Mb 128Mb'

    # The command is the first word that is neither an option nor the
    # directory after --device; dat takes the next such word as its own.
    local command='' subcommand='' word i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == --device ]]; then
            ((i++))
        elif [[ $word != -* ]]; then
            if [[ -z $command ]]; then
                command=$word
                [[ $command == dat ]] || break
            else
                subcommand=$word
                break
            fi
        fi
    done

    case $prev in
        --device)
            _cartkit_cli_paths -d
            return
            ;;
        --passes)
            [[ $command == dump ]] && mapfile -t COMPREPLY < <(compgen -W "auto $(seq -s ' ' 1 16)" -- "$cur")
            return
            ;;
        --report | --rom)
            _cartkit_cli_paths -f
            return
            ;;
        --for)
            case $command in
                export-save) mapfile -t COMPREPLY < <(compgen -W 'mednafen ares raw' -- "$cur") ;;
                backup) mapfile -t COMPREPLY < <(compgen -W 'mednafen ares' -- "$cur") ;;
            esac
            return
            ;;
        --output)
            # export-save writes into a folder, import-save to a file.
            if [[ $command == export-save ]]; then _cartkit_cli_paths -d; else _cartkit_cli_paths -f; fi
            return
            ;;
        --size)
            case $command in
                dump) mapfile -t COMPREPLY < <(compgen -W "$rom_sizes" -- "$cur") ;;
                read-save) mapfile -t COMPREPLY < <(compgen -W 'auto' -- "$cur") ;;
                *) COMPREPLY=() ;;
            esac
            return
            ;;
    esac

    local command_options=
    case $command in
        info) command_options='--json' ;;
        dump) command_options='--size --passes -f --force --report' ;;
        read-save) command_options='--size -f --force' ;;
        backup) command_options='--for' ;;
        write-save) command_options='-f --force --no-verify --no-backup' ;;
        flash) command_options='--fast --no-verify -f --force' ;;
        verify) command_options='--json --report -f --force' ;;
        saves) command_options='--json' ;;
        export-save) command_options='--rom --for --output -f --force' ;;
        import-save) command_options='--rom --output -f --force' ;;
        dat)
            case $subcommand in
                add) command_options='-f --force' ;;
                list) command_options='--json' ;;
                remove) command_options= ;;
                *) command_options='-f --force --json' ;;
            esac
            ;;
    esac

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$global_options $command_options" -- "$cur")
    elif [[ -z $command ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
    elif [[ $command == dat && -z $subcommand ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$dat_commands" -- "$cur")
    elif [[ $command == dat && $subcommand == remove ]]; then
        _cartkit_cli_installed_dats
    elif [[ $command == saves || ($command == dat && $subcommand == list) ]]; then
        COMPREPLY=()
    elif [[ $command == backup ]]; then
        _cartkit_cli_paths -d
    else
        _cartkit_cli_paths -f
    fi
}

# The file names in the DAT folder, for dat remove.
_cartkit_cli_installed_dats()
{
    local folder=${XDG_DATA_HOME:-$HOME/.local/share}/cartkit/dats name
    COMPREPLY=()
    for name in "$folder"/*; do
        name=${name##*/}
        [[ ${name,,} == *.dat || ${name,,} == *.xml ]] && [[ $name == "${COMP_WORDS[COMP_CWORD]}"* ]] &&
            COMPREPLY+=("$name")
    done
}

# Directory (-d) or file (-f) names, one per line so that spaces survive;
# readline quotes them.
_cartkit_cli_paths()
{
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen "$1" -- "${COMP_WORDS[COMP_CWORD]}")
}
complete -F _cartkit_cli cartkit-cli

# ex: filetype=sh

# bash completion for orvantis-cli

_orvantis_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="search dump detect-columns normalize similarity"
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            search | dump | detect-columns | normalize | similarity)
                command=${words[i]}
                break
                ;;
        esac
    done

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local catalogues='@(csv|xls|xlsx)'
    case $prev in
        --master | --slave)
            _filedir "$catalogues"
            return
            ;;
        --out)
            _filedir "$catalogues"
            return
            ;;
        --settings)
            _filedir ini
            return
            ;;
        --ignore-list | --search-list)
            _filedir txt
            return
            ;;
        --marks)
            _filedir
            return
            ;;
        --engine)
            COMPREPLY=($(compgen -W "fast literal" -- "$cur"))
            return
            ;;
        --master-structure | --slave-structure | --structure)
            COMPREPLY=($(compgen -W "0 1 2 3 4" -- "$cur"))
            return
            ;;
        --locale)
            COMPREPLY=($(compgen -W "ru_RU en_US" -- "$cur"))
            return
            ;;
        --master-sheet | --slave-sheet | --sheet | --master-columns | --slave-columns | --separator)
            return
            ;;
    esac

    local options
    case $command in
        search)
            options="--master --slave --master-sheet --slave-sheet --master-structure
                --slave-structure --master-columns --slave-columns --settings --ignore-list
                --search-list --no-user-settings --verbose --diff-greedy --unknown-bitrate-skip
                --out --separator --marks --engine --help"
            if [[ $cur != -* ]]; then
                local mode="" j
                for ((j = i + 1; j < cword; j++)); do
                    case ${words[j]} in
                        missing | present | duplicates | artists) mode=${words[j]} ;;
                    esac
                done
                if [[ -z $mode ]]; then
                    COMPREPLY=($(compgen -W "missing present duplicates artists" -- "$cur"))
                    return
                fi
            fi
            ;;
        dump)
            options="--sheet --comments --locale --help"
            [[ $cur != -* ]] && { _filedir "$catalogues"; return; }
            ;;
        detect-columns)
            options="--structure --sheet --help"
            [[ $cur != -* ]] && { _filedir "$catalogues"; return; }
            ;;
        normalize)
            options="--years --ignore --ignore-list --help"
            if [[ $cur != -* ]]; then
                COMPREPLY=($(compgen -W "artist album joined list test" -- "$cur"))
                return
            fi
            ;;
        similarity)
            options="--help"
            ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
} &&
    complete -F _orvantis_cli orvantis-cli

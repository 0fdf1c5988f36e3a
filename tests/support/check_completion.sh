#!/bin/bash
# The bash completion of orvantis-cli offers the right words: its script is sourced with small
# stand-ins for the bash-completion helpers it calls (file names are offered as "FILES:<pattern>").
#   check_completion.sh SCRIPT
set -u
_init_completion()
{
    words=("${COMP_WORDS[@]}")
    cword=$COMP_CWORD
    cur=${words[cword]}
    prev=${words[cword - 1]}
}
_filedir() { COMPREPLY=("FILES:${1:-any}"); }
# shellcheck disable=SC1090
source "$1"

failed=0
check()
{
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _orvantis_cli
    local got="${COMPREPLY[*]}"
    if [ "$got" != "$expected" ]; then
        echo "orvantis-cli ${*:2}: expected '$expected', got '$got'"
        failed=1
    fi
}

check "search" orvantis-cli se
check "dump detect-columns" orvantis-cli d
check "--help --version" orvantis-cli --
check "missing" orvantis-cli search mi
check "missing present duplicates artists" orvantis-cli search ""
check "FILES:@(csv|xls|xlsx)" orvantis-cli search missing --master ""
check "FILES:@(csv|xls|xlsx)" orvantis-cli search missing --out r
check "FILES:ini" orvantis-cli search missing --settings ""
check "FILES:txt" orvantis-cli search artists --search-list ""
check "--no-user-settings" orvantis-cli search missing --no
check "--verbose" orvantis-cli search missing --ver
check "fast literal" orvantis-cli search missing --engine ""
check "--structure --sheet" orvantis-cli detect-columns --s
check "FILES:@(csv|xls|xlsx)" orvantis-cli dump ""
check "album" orvantis-cli normalize al
exit $failed

#!/bin/sh
# The fast engine with every matching refinement on against the same run with none, on generated
# catalogue pairs (fixed seed): wall and CPU time of each operation and their ratio, and whether
# the literal engine gives the same result with refinements on (at the smaller sizes only).
#
#   bench/run_refine_bench.sh [build folder] [rows per side ...]
#
# The build folder must hold a Release (or RelWithDebInfo) build with bench_search and
# orvantis-cli, as for bench/run_search_bench.sh. Run it under nice on a shared machine, and say
# so with the figures.
set -eu

build=${1:-build/search-release}
[ $# -gt 0 ] && shift
sizes=${*:-"10000 100000"}
cli="$build/src/cli/orvantis-cli"
gen="$build/bench/bench_search"
for tool in "$cli" "$gen" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/measure.sh
. "$(dirname "$0")/measure.sh"


printf '| rows per side | operation | none wall (s) | none CPU (s) | all wall (s) | all CPU (s) | all / none, wall | all / none, CPU | literal same |\n'
printf '|---:|---|---:|---:|---:|---:|---:|---:|---|\n'
for rows in $sizes; do
    pair="$work/pair-$rows"
    "$gen" --write-pair "$pair" "$rows"
    for mode in missing present duplicates; do
        set -- search "$mode" --master "$pair/master.csv" --slave "$pair/slave.csv" --separator ';' \
            --no-user-settings
        measure "none $mode at $rows rows" "$cli" "$@" --refine none --out "$work/none.csv"
        none_wall=$wall none_cpu=$cpu
        measure "all $mode at $rows rows" "$cli" "$@" --refine all --out "$work/all.csv"
        same="-"
        if [ "$rows" -le 10000 ]; then
            "$cli" "$@" --refine all --engine literal --out "$work/literal.csv" >/dev/null
            if cmp -s "$work/all.csv" "$work/literal.csv"; then same=yes; else same=NO; fi
        fi
        printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$rows" "$mode" "$none_wall" "$none_cpu" "$wall" \
            "$cpu" "$(ratio "$wall" "$none_wall")" "$(ratio "$cpu" "$none_cpu")" "$same"
    done
done

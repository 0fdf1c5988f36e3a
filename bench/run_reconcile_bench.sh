#!/bin/sh
# The reconciliation against "present" on generated catalogue pairs (fixed seed), both through
# orvantis-cli with the settings of a first start: wall time, CPU time and peak memory of each and
# their ratios.
#
#   bench/run_reconcile_bench.sh [build folder] [rows per side ...]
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


printf '| rows per side | present wall (s) | present CPU (s) | present peak (MB) | reconcile wall (s) | reconcile CPU (s) | reconcile peak (MB) | wall ratio | CPU ratio | memory ratio |\n'
printf '|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n'
for rows in $sizes; do
    pair="$work/pair-$rows"
    "$gen" --write-pair "$pair" "$rows"
    set -- --master "$pair/master.csv" --slave "$pair/slave.csv" --separator ';' --no-user-settings
    measure "present at $rows rows" "$cli" search present "$@" --out "$work/present.csv"
    present_wall=$wall present_cpu=$cpu present_rss=$rss
    measure "reconcile at $rows rows" "$cli" search reconcile "$@" --out "$work/reconcile.csv"
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$rows" "$present_wall" "$present_cpu" \
        "$present_rss" "$wall" "$cpu" "$rss" "$(ratio "$wall" "$present_wall")" "$(ratio "$cpu" "$present_cpu")" \
        "$(ratio "$rss" "$present_rss")"
done

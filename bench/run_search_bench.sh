#!/bin/sh
# Wall time and peak memory of each search operation through orvantis-cli, on generated catalogue
# pairs (fixed seed) of 2,000, 10,000 and 65,000 rows per side.
#
#   bench/run_search_bench.sh [build folder] [rows per side ...]
#
# The build folder must hold a Release (or RelWithDebInfo) build with bench_search and orvantis-cli,
# e.g.  cmake -S . -B build/search-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTIS_BUILD_GUI=OFF
#       cmake --build build/search-release --target bench_search orvantis-cli -j2
set -eu

build=${1:-build/search-release}
[ $# -gt 0 ] && shift
sizes=${*:-"2000 10000 65000"}
cli="$build/src/cli/orvantis-cli"
gen="$build/bench/bench_search"
for tool in "$cli" "$gen" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '| rows per side | operation | wall time (s) | peak RSS (MB) | rows found |\n'
printf '|---:|---|---:|---:|---:|\n'
for rows in $sizes; do
    pair="$work/pair-$rows"
    "$gen" --write-pair "$pair" "$rows"
    for mode in missing present duplicates artists; do
        set -- search "$mode" --master "$pair/master.csv" --slave "$pair/slave.csv" \
            --search-list "$pair/artists.txt" --separator ';' --out "$work/result.csv"
        if ! LC_ALL=C /usr/bin/time -v "$cli" "$@" >"$work/stdout" 2>"$work/time"; then
            echo "orvantis-cli failed for $mode at $rows rows:" >&2
            cat "$work/time" >&2
            exit 1
        fi
        wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time" |
            awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }')
        rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time" | awk '{ printf "%.1f", $1 / 1024 }')
        found=$(head -n 1 "$work/stdout" | sed 's/[^0-9]//g')
        printf '| %s | %s | %s | %s | %s |\n' "$rows" "$mode" "$wall" "$rss" "${found:-0}"
    done
done

#!/bin/sh
# Each search operation through orvantis-cli on generated catalogue pairs (fixed seed), the fast
# engine beside the literal one: wall time, CPU time, peak memory, the ratio to the literal engine
# and to loading and normalising both catalogues alone (timed the same way), and whether the two
# engines wrote the same result, marks and message.
#
#   bench/run_search_bench.sh [build folder] [rows per side ...]
#
# SHAPE passes options to the generator, e.g. SHAPE="--various 5 --long-tail" for a pair with
# big artist groups (collective names, prolific artists) as real catalogues have them.
#
# The literal engine runs while its time, extrapolated from the previous size by the square of
# the size, stays under LITERAL_LIMIT seconds (default 600); otherwise its figure is that
# extrapolation, marked "~". The build folder must hold a Release (or RelWithDebInfo) build with
# bench_search and orvantis-cli, e.g.
#   cmake -S . -B build/search-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTIS_BUILD_GUI=OFF
#   cmake --build build/search-release --target bench_search orvantis-cli -j2
# Run it under nice on a shared machine, and say so with the figures.
set -eu

build=${1:-build/search-release}
[ $# -gt 0 ] && shift
sizes=${*:-"10000 65000 100000 1000000"}
limit=${LITERAL_LIMIT:-600}
cli="$build/src/cli/orvantis-cli"
gen="$build/bench/bench_search"
for tool in "$cli" "$gen" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/measure.sh
. "$(dirname "$0")/measure.sh"


printf '| rows per side | operation | fast wall (s) | fast CPU (s) | fast peak (MB) | literal wall (s) | literal CPU (s) | literal / fast, wall | literal / fast, CPU | load+normalise wall (s) | load+normalise CPU (s) | fast / load+normalise, wall | same result |\n'
printf '|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n'
previous_rows=
for rows in $sizes; do
    pair="$work/pair-$rows"
    # shellcheck disable=SC2086 # SHAPE is a list of options
    "$gen" --write-pair "$pair" "$rows" ${SHAPE:-}
    measure "load+normalise at $rows rows" "$gen" --load-normalise "$pair"
    base_wall=$wall base_cpu=$cpu
    for mode in missing present duplicates artists; do
        set -- search "$mode" --master "$pair/master.csv" --slave "$pair/slave.csv" \
            --search-list "$pair/artists.txt" --separator ';' --no-user-settings
        measure "fast $mode at $rows rows" "$cli" "$@" --out "$work/fast.csv" --marks "$work/fast.tsv"
        head -n 1 "$work/stdout" >"$work/fast.msg"
        fast_wall=$wall fast_cpu=$cpu fast_rss=$rss
        # The literal engine, unless its extrapolated time is beyond the limit.
        literal="" literal_cpu="-" same="-"
        estimate=$(cat "$work/literal-$mode" 2>/dev/null || echo 0)
        if [ -n "$previous_rows" ]; then
            estimate=$(awk -v t="$estimate" -v a="$previous_rows" -v b="$rows" 'BEGIN { printf "%.1f", t * (b / a) * (b / a) }')
        fi
        if awk -v e="$estimate" -v l="$limit" 'BEGIN { exit !(e <= l) }'; then
            measure "literal $mode at $rows rows" "$cli" "$@" --out "$work/literal.csv" --marks "$work/literal.tsv" \
                --engine literal
            head -n 1 "$work/stdout" >"$work/literal.msg"
            literal=$wall literal_cpu=$cpu
            echo "$wall" >"$work/literal-$mode"
            if cmp -s "$work/fast.csv" "$work/literal.csv" && cmp -s "$work/fast.tsv" "$work/literal.tsv" &&
                cmp -s "$work/fast.msg" "$work/literal.msg"; then same=yes; else same=NO; fi
        else
            literal="~$estimate"
            echo "$estimate" >"$work/literal-$mode"
        fi
        printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$rows" "$mode" "$fast_wall" \
            "$fast_cpu" "$fast_rss" "$literal" "$literal_cpu" "$(ratio "${literal#\~}" "$fast_wall" 1)" \
            "$(ratio "$literal_cpu" "$fast_cpu" 1)" "$base_wall" "$base_cpu" "$(ratio "$fast_wall" "$base_wall" 1)" "$same"
    done
    previous_rows=$rows
done

#!/bin/sh
# Whole-process wall time and peak memory of loading each .csv shape of bench_csv, and of a search
# with it as the Slave side, through orvantis-cli; against the bound of 4 x file size + 64 MB.
#
#   bench/run_csv_shapes.sh [build folder] [shape ...]
#
# The build folder must hold a Release (or RelWithDebInfo) build with bench_csv and orvantis-cli,
# e.g.  cmake -S . -B build/bench-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTIS_BUILD_GUI=OFF
#       cmake --build build/bench-release --target bench_csv orvantis-cli -j2
# Shapes are written once into a temporary folder (up to 20 MB each); run it under nice.
set -eu

build=${1:-build/bench-release}
[ $# -gt 0 ] && shift
cli="$build/src/cli/orvantis-cli"
gen="$build/bench/bench_csv"
for tool in "$cli" "$gen" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
shapes=${*:-$("$gen" --list-shapes | cut -f1)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Master holds "ab,cd", so the short lines of the wide shapes are found and only their long line
# is reported: a result with every row of tall_and_one_wide would be 1,000,000 rows of 20,001
# fields each (tens of GB), as the result file has every column on every row.
printf 'Queen,Innuendo\r\nab,cd\r\nKino,Gruppa krovi\r\n' >"$work/master.csv"

# measure <command...>: prints "wall rss_MB" of the command, or fails loudly; a search that does not
# run (status 3: a side has fewer than two data rows) still counts its load.
measure() {
    status=0
    LC_ALL=C /usr/bin/time -v "$@" >"$work/stdout" 2>"$work/time" || status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
        echo "failed ($status): $*" >&2
        cat "$work/time" >&2
        exit 1
    fi
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time" |
        awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }')
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time" | awk '{ printf "%.1f", $1 / 1024 }')
    [ "$status" -eq 3 ] && wall="$wall (not run)"
    echo "$wall $rss"
}

printf '| shape | file (MB) | bound (MB) | load: time (s) | load: peak RSS (MB) | search: time (s) | search: peak RSS (MB) |\n'
printf '|---|---:|---:|---:|---:|---:|---:|\n'
for shape in $shapes; do
    file="$work/$shape.csv"
    "$gen" --write-shape "$shape" "$file"
    size=$(stat -c %s "$file")
    mb=$(awk -v b="$size" 'BEGIN { printf "%.1f", b / 1048576 }')
    bound=$(awk -v b="$size" 'BEGIN { printf "%.1f", 4 * b / 1048576 + 64 }')
    load=$(measure "$cli" detect-columns "$file")
    search=$(measure "$cli" search missing --master "$work/master.csv" --master-columns 1,2,2 \
        --slave "$file" --slave-columns 1,2,2 --out "$work/result.csv")
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$shape" "$mb" "$bound" "${load% *}" "${load##* }" \
        "${search% *}" "${search##* }"
    rm -f "$file" "$work/result.csv"
done

# Sourced by the benchmark scripts; needs $work, a scratch folder.
#
# measure <label> <command...>: runs the command under /usr/bin/time -v, its output in
# $work/stdout, and sets wall and cpu (user + system) in seconds and rss (peak, MB). On failure it
# prints what the command said and ends the script.
measure() {
    label=$1
    shift
    if ! LC_ALL=C /usr/bin/time -v "$@" >"$work/stdout" 2>"$work/time"; then
        echo "$label failed:" >&2
        cat "$work/time" >&2
        exit 1
    fi
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time" |
        awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }')
    cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.2f", s }' "$work/time")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time" | awk '{ printf "%.0f", $1 / 1024 }')
}

# ratio <a> <b> [decimals]: a / b with that many decimals (2 unless given); "-" when a is "-" or b
# is not above 0.
ratio() {
    awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN { if (a != "-" && b > 0) printf("%." d "f", a / b); else print "-" }'
}

#!/bin/sh
# Precision and recall of "present" and "missing" on real catalogue pairs with judged truth: the
# refinements all off, each family alone, all but one, and all on; with no ignore list and with
# the one a first start writes. The figures come from the pairs' own scorer.
#
#   bench/run_quality.sh [build folder] [quality folder]
#
# The quality folder holds pairs/<pair>/{master,slave}.csv, truth/ and score.py (default
# ../shared/quality beside the source tree).
set -eu

build=${1:-build/dev}
quality=${2:-$(cd "$(dirname "$0")/.." && pwd)/../shared/quality}
cli="$build/src/cli/orvantis-cli"
[ -x "$cli" ] || { echo "missing $cli" >&2; exit 1; }
[ -f "$quality/score.py" ] || { echo "missing $quality/score.py" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

families="numbers wordbounds wholewords entities aliases credits"

# run LABEL REFINE [more arguments]: both operations on every pair, then the scorer's lines.
run() {
    label=$1
    refine=$2
    shift 2
    dir="$work/$label"
    mkdir -p "$dir"
    for pair in "$quality"/pairs/*/; do
        p=$(basename "$pair")
        for mode in present missing; do
            "$cli" search "$mode" --master "$pair/master.csv" --slave "$pair/slave.csv" \
                --out "$dir/$p.$mode.csv" --no-user-settings --refine "$refine" "$@" >/dev/null
        done
    done
    python3 "$quality/score.py" --label "$(printf '%-26s' "$label")" "$dir"
}

# The machine's own settings stay out of it; an empty file stands for no ignore list.
: >"$work/empty-list.txt"
for list in "--ignore-list $work/empty-list.txt" "--default-ignore-list"; do
    case $list in
    --default-ignore-list) suffix=" +ignore" ;;
    *) suffix="" ;;
    esac
    run "none$suffix" none $list
    for f in $families; do
        run "only $f$suffix" "$f" $list
    done
    for f in $families; do
        rest=$(echo $families | tr ' ' '\n' | grep -vx "$f" | paste -sd, -)
        run "all but $f$suffix" "$rest" $list
    done
    run "all$suffix" all $list
done

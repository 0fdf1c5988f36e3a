#!/bin/sh
# The fast engine against the literal one on many and larger generated catalogue pairs than CI
# runs (fixed seeds; empty, "#", one-letter and 255-byte keys, Cyrillic and Latin, every
# operation, structure, tolerance, greedy switch, bitrate rule and search-list setting).
#
#   bench/run_search_differential.sh [build folder] [pairs] [rows per side]
#
# The build folder needs test_core_search (any build type; Release is quicker). Run it under nice
# on a shared machine.
set -eu

build=${1:-build/search-release}
cases=${2:-2000}
rows=${3:-400}
test="$build/tests/core/search/test_core_search"
[ -x "$test" ] || { echo "missing $test" >&2; exit 1; }
ORVANTIS_DIFFERENTIAL_CASES=$cases ORVANTIS_DIFFERENTIAL_ROWS=$rows \
    "$test" --gtest_filter='FastEngine.GivesTheLiteralOutcomeOnGeneratedPairs'

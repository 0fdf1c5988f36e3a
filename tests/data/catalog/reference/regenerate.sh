#!/bin/sh
# Regenerates the expected workbook tables (../workbooks/expected/) from the independent
# reader's view of each fixture (../workbooks/NAME.expected.json) with workbook_dump.py.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
books="$here/../workbooks"
out="$books/expected"
mkdir -p "$out"
for json in "$books"/*.expected.json; do
    name=$(basename "$json" .expected.json)
    sheets=$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["sheets"]))' "$json")
    if [ "$name" = xlwt_large_catalogue ]; then
        python3 "$here/workbook_dump.py" "$json" 0 en --samples > "$out/$name.0.en.samples"
        continue
    fi
    i=0
    while [ "$i" -lt "$sheets" ]; do
        for locale in ru en; do
            python3 "$here/workbook_dump.py" "$json" "$i" "$locale" > "$out/$name.$i.$locale.dump"
        done
        i=$((i + 1))
    done
done

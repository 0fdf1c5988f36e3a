#!/bin/sh
# Rebuilds the .xlsx fixtures' expected tables (expected/NAME.SHEET.LOCALE.dump): python3-openpyxl
# reads each workbook (../reference/xlsx_expected.py), the workbook reference turns what it saw
# into tables (../reference/workbook_dump.py). Needs Debian's /usr/bin/python3 with python3-openpyxl.
#
# The fixtures themselves: libreoffice_*.xlsx are `soffice --headless --convert-to xlsx` of
# ../workbooks/{we_sheets,we_values,we_notes,gnumeric_formulas}.xls (LibreOffice 7.4, Debian 12),
# gnumeric_*.xlsx are `ssconvert -T Gnumeric_Excel:xlsx2` of the same files (Gnumeric 1.12.55),
# openpyxl_*.xlsx come from generators/gen_openpyxl.py and damaged/ from generators/gen_damaged.py.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
ref="$here/../reference"
out="$here/expected"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for book in "$here"/*.xlsx; do
    name=$(basename "$book" .xlsx)
    /usr/bin/python3 "$ref/xlsx_expected.py" "$book" "see regenerate.sh" > "$tmp/$name.json"
    sheets=$(/usr/bin/python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["sheets"]))' "$tmp/$name.json")
    i=0
    while [ "$i" -lt "$sheets" ]; do
        for locale in ru en; do
            /usr/bin/python3 "$ref/workbook_dump.py" "$tmp/$name.json" "$i" "$locale" > "$out/$name.$i.$locale.dump"
        done
        i=$((i + 1))
    done
done

#!/usr/bin/env python3
"""Checks `orvantis-cli dump` of the 65,000-row fixture against the independent reader's totals.

    check_large_dump.py ORVANTIS_CLI WORKBOOK.xls EXPECTED.json

With US formats no cell of that catalogue turns into a date or a time, so every non-empty data
cell of the dump must be the cell's text as the independent reader saw it; the SHA-256 over
"ROW TAB COL TAB TEXT LF" lines (0-based sheet row and column, row-major) must equal the one in
the JSON, and so must the number of cells.
"""
import hashlib
import json
import subprocess
import sys


def main():
    cli, workbook, expected_path = sys.argv[1:4]
    with open(expected_path, encoding="utf-8") as f:
        totals = json.load(f)["sheets"][0]["totals"]
    dump = subprocess.run([cli, "dump", workbook, "--locale", "en_US"], check=True, capture_output=True).stdout
    lines = dump.decode("utf-8").split("\n")
    if lines[-1] == "":
        lines.pop()
    digest, cells = hashlib.sha256(), 0
    for line in lines[1:]:
        fields = line.split("\t")
        row = int(fields[0]) - 1
        for col, text in enumerate(fields[1:]):
            if text:
                digest.update(("%d\t%d\t%s\n" % (row, col, text)).encode("utf-8"))
                cells += 1
    ok = digest.hexdigest() == totals["sha256_of_cell_lines"] and cells == totals["cells"]
    print("%d cells, sha256 %s: %s" % (cells, digest.hexdigest(), "as expected" if ok else "DIFFERENT"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

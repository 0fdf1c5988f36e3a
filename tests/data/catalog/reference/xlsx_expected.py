#!/usr/bin/env python3
"""What an independent reader (python3-openpyxl) sees in an .xlsx fixture, as NAME.expected.json
in the layout of ../workbooks/README.md (the fields workbook_dump.py uses), so that the same
reference turns it into the expected tables.

    xlsx_expected.py FILE.xlsx "WRITER" > NAME.expected.json

Numbers that openpyxl turns into dates and times by their cell formats are turned back into day
numbers of the 1900 system, which is how the program reads every number.
"""
import datetime
import json
import sys

import openpyxl
from openpyxl.utils.datetime import to_excel

ERRORS = {"#NULL!": 0, "#DIV/0!": 7, "#VALUE!": 15, "#REF!": 23, "#NAME?": 29, "#NUM!": 36, "#N/A": 42}


def cell_entry(cell):
    value = cell.value
    if isinstance(value, bool):
        return "b", value
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time, datetime.timedelta)):
        serial = to_excel(value)
        return "n", int(serial) if float(serial).is_integer() else serial
    if isinstance(value, (int, float)):
        return "n", value
    if cell.data_type == "e":
        return "e", ERRORS.get(value, 42)
    return "s", str(value)


def sheet_entry(ws):
    keys = list(ws._cells.keys())  # every <c> element, formatted blanks included
    used = None
    if keys:
        used = [min(r for r, _ in keys) - 1, min(c for _, c in keys) - 1,
                max(r for r, _ in keys) - 1, max(c for _, c in keys) - 1]
    cells, notes = [], []
    for (r, c) in sorted(keys):
        cell = ws._cells[(r, c)]
        if cell.value is not None:
            kind, raw = cell_entry(cell)
            cells.append([r - 1, c - 1, kind, raw, None, "XLSX"])
        if cell.comment is not None:
            notes.append([r - 1, c - 1, cell.comment.text, cell.comment.author or ""])
    return {"name": ws.title, "used": used, "cells": cells, "notes": notes}


def main():
    path, writer = sys.argv[1], sys.argv[2]
    wb = openpyxl.load_workbook(path, data_only=True)
    sheets = [sheet_entry(ws) for ws in wb.worksheets]
    out = {"file": path.rsplit("/", 1)[-1], "writer": writer, "reader": "openpyxl %s, data_only=True" % openpyxl.__version__,
           "sheet_names": [s["name"] for s in sheets], "sheets": sheets}
    json.dump(out, sys.stdout, ensure_ascii=False, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()

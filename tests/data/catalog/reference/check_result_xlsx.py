#!/usr/bin/env python3
"""Checks a result .xlsx written by the program with an independent reader (python3-openpyxl).

    check_result_xlsx.py WRITTEN.xlsx TABLE.tsv {ru|en}

TABLE.tsv as for check_result_xls.py: one line per data cell, table column, table row, text,
background (RRGGBB or "-"), comment ("-" for none). The expected workbook follows the same rules
as the Excel 97 result: one sheet "Result"; numbers (regional float, else 32-bit integer, not
-99999) as numbers, empty texts as blank cells, other texts as text; a solid fill of the nearest
Excel 97 palette colour (white without a colour), thin borders, left alignment; comments as notes;
an empty cell without a colour or comment left out (no fill, no border);
columns wide enough for their texts. Exit status 0 when all holds.
"""
import importlib.util
import os
import re
import sys

import openpyxl

here = os.path.dirname(os.path.abspath(__file__))
# The cell rules and the escaping of TABLE.tsv are the .xls checker's (which needs python3-xlrd).
xls_module = importlib.util.spec_from_file_location("xls_rules", os.path.join(here, "check_result_xls.py"))
rules = importlib.util.module_from_spec(xls_module)
xls_module.loader.exec_module(rules)

PALETTE = [0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
           0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
           0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
           0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
           0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
           0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
           0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333]
SEPARATOR = {"ru": ",", "en": "."}


def nearest(colour):
    if colour is None:
        return 0xFFFFFF
    best, best_distance = None, None
    for p in PALETTE:
        distance = sum(abs(((p >> s) & 255) - ((colour >> s) & 255)) for s in (16, 8, 0))
        if best is None or distance < best_distance:
            best, best_distance = p, distance
    return best


def resolve_escapes(value):
    """openpyxl 3.0.9 leaves the workbook escapes of control characters ("_x000D_") in the text;
    Excel, LibreOffice and the program resolve them."""
    if not isinstance(value, str):
        return value
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)


def main():
    written, table_path, locale = sys.argv[1], sys.argv[2], sys.argv[3]
    sep = SEPARATOR[locale]
    book = openpyxl.load_workbook(written)
    problems = []

    def check(condition, message):
        if not condition:
            problems.append(message)

    check(book.sheetnames == ["Result"], "sheet names %r" % book.sheetnames)
    sheet = book.worksheets[0]
    cells = []
    with open(table_path, encoding="utf-8") as f:
        for line in f:
            c, r, text, colour, comment = line.rstrip("\n").split("\t")
            cells.append((int(c), int(r), rules.unescape(text), None if colour == "-" else int(colour, 16),
                          None if comment == "-" else rules.unescape(comment)))
    widest = {}
    for c, r, text, colour, comment in cells:
        where = "table cell (%d, %d)" % (c, r)
        cell = sheet.cell(row=r, column=c)
        number = rules.as_float(text, sep)
        integer = rules.as_int32(text)
        if number is not None and number != -99999:
            check(cell.data_type == "n" and cell.value == number, "%s: %r, want %r" % (where, cell.value, number))
        elif integer is not None and integer != -99999:
            check(cell.data_type == "n" and cell.value == integer, "%s: %r, want %r" % (where, cell.value, integer))
        elif text == "":
            check(cell.value is None, "%s: %r, want a blank cell" % (where, cell.value))
            if colour is None and comment is None:
                # Left out: nothing to show, so no fill and no border either.
                check(cell.fill.fill_type is None and cell.border.left.style is None,
                      "%s: an empty cell without a colour is written" % where)
                continue
        else:
            check(cell.data_type == "s" and resolve_escapes(cell.value) == text,
                  "%s: %r, want %r" % (where, cell.value, text))
        fill = cell.fill
        check(fill.fill_type == "solid", "%s: fill %r" % (where, fill.fill_type))
        want = "%06X" % nearest(colour)
        got = (fill.fgColor.rgb or "")[-6:].upper() if fill.fgColor.type == "rgb" else ""
        check(got == want, "%s: fill colour %s, want %s" % (where, got, want))
        b = cell.border
        check((b.left.style, b.right.style, b.top.style, b.bottom.style) == ("thin",) * 4, "%s: borders" % where)
        check(cell.alignment.horizontal == "left", "%s: alignment %r" % (where, cell.alignment.horizontal))
        if comment is None:
            check(cell.comment is None, "%s: unexpected note" % where)
        else:
            # A note's line breaks are line feeds in .xlsx (XML keeps no bare carriage return).
            comment = comment.replace("\r\n", "\n")
            check(cell.comment is not None and cell.comment.text == comment,
                  "%s: note %r, want %r" % (where, cell.comment.text[:40] if cell.comment else None, comment[:40]))
        widest[c] = max(widest.get(c, 0), len(text))
    for col, chars in widest.items():
        if chars == 0:
            continue
        dim = sheet.column_dimensions[openpyxl.utils.get_column_letter(col)]
        width = dim.width or 0
        low, high = min(chars * 0.35, 255), chars * 2 + 4
        check(low <= width <= high, "column %d: width %r for %d characters" % (col, width, chars))
    for message in problems[:40]:
        print(message)
    print("%d cells checked, %d problems" % (len(cells), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

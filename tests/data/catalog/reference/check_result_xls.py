#!/usr/bin/env python3
"""Checks a result workbook written by the program with an independent reader (xlrd).

    check_result_xls.py WRITTEN.xls TABLE.tsv {ru|en}

TABLE.tsv describes the result table that was written, one line per data cell:
table column, table row, text, background (RRGGBB or "-"), comment ("-" for none); texts in
UTF-8 with backslash, TAB, CR and LF escaped. The expected workbook is derived here from the
rules for saving a result: table cell (c, r) is sheet cell (r - 1, c - 1); a text that reads as
a regional number other than -99999 is a number, else one that reads as a 32-bit integer
(decimal or "$" hexadecimal) other than -99999 is a number, an empty text is a blank cell, any
other text a text cell; every cell has a solid fill of the nearest palette colour (8..63, sum of
absolute differences, lowest index on a tie; no colour = white), thin borders and left alignment;
comments become notes; columns are wide enough for their texts. Exit status 0 when all holds.
"""
import re
import sys

import xlrd

SEPARATOR = {"ru": ",", "en": "."}
WHITE = 9


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"t": "\t", "r": "\r", "n": "\n", "\\": "\\"}[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def as_float(text, sep):
    if not re.fullmatch(r" *[+-]?(?:[0-9]+(?:%s[0-9]*)?|%s[0-9]+)(?:[eE][+-]?[0-9]+)? *" % (re.escape(sep), re.escape(sep)), text):
        return None
    try:
        value = float(text.strip(" ").replace(sep, "."))
    except OverflowError:
        return None
    return value if value not in (float("inf"), float("-inf")) else None


def as_int32(text):
    m = re.fullmatch(r" *([+-]?)(\$[0-9A-Fa-f]{1,8}|[0-9]+) *", text)
    if not m:
        return None
    if m.group(2).startswith("$"):
        value = int(m.group(2)[1:], 16)
        if m.group(1) == "-":
            value = -value
        value &= 0xFFFFFFFF
        return value - (1 << 32) if value >= 1 << 31 else value
    value = int(m.group(1) + m.group(2))
    return value if -(1 << 31) <= value < (1 << 31) else None


def nearest(colour, palette):
    if colour is None:
        return WHITE
    rgb = ((colour >> 16) & 255, (colour >> 8) & 255, colour & 255)
    best, best_distance = None, None
    for index in range(8, 64):
        distance = sum(abs(a - b) for a, b in zip(palette[index], rgb))
        if best is None or distance < best_distance:
            best, best_distance = index, distance
    return best


def main():
    written, table_path, locale = sys.argv[1], sys.argv[2], sys.argv[3]
    sep = SEPARATOR[locale]
    book = xlrd.open_workbook(written, formatting_info=True)
    problems = []

    def check(condition, message):
        if not condition:
            problems.append(message)

    check(book.sheet_names() == ["Result"], "sheet names %r" % book.sheet_names())
    sheet = book.sheet_by_index(0)
    cells = []
    with open(table_path, encoding="utf-8") as f:
        for line in f:
            c, r, text, colour, comment = line.rstrip("\n").split("\t")
            cells.append((int(c), int(r), unescape(text), None if colour == "-" else int(colour, 16),
                          None if comment == "-" else unescape(comment)))
    rows = max(r for _, r, *_ in cells)
    cols = max(c for c, *_ in cells)
    check((sheet.nrows, sheet.ncols) == (rows, cols), "size %r" % ((sheet.nrows, sheet.ncols),))
    widest = {}
    for c, r, text, colour, comment in cells:
        where = "table cell (%d, %d)" % (c, r)
        cell = sheet.cell(r - 1, c - 1)
        number = as_float(text, sep)
        integer = as_int32(text)
        if number is not None and number != -99999:
            check(cell.ctype == xlrd.XL_CELL_NUMBER and cell.value == number, "%s: %r, want %r" % (where, cell, number))
        elif integer is not None and integer != -99999:
            check(cell.ctype == xlrd.XL_CELL_NUMBER and cell.value == integer, "%s: %r, want %r" % (where, cell, integer))
        elif text == "":
            check(cell.ctype == xlrd.XL_CELL_BLANK, "%s: %r, want a blank cell" % (where, cell))
        else:
            check(cell.ctype == xlrd.XL_CELL_TEXT and cell.value == text, "%s: %r, want %r" % (where, cell, text))
        xf = book.xf_list[cell.xf_index]
        check(xf.background.fill_pattern == 1, "%s: fill pattern %d" % (where, xf.background.fill_pattern))
        want = nearest(colour, book.colour_map)
        check(xf.background.pattern_colour_index == want,
              "%s: fill colour %d, want %d" % (where, xf.background.pattern_colour_index, want))
        border = xf.border
        check((border.left_line_style, border.right_line_style, border.top_line_style, border.bottom_line_style)
              == (1, 1, 1, 1), "%s: borders" % where)
        check(xf.alignment.hor_align == 1, "%s: horizontal alignment %d" % (where, xf.alignment.hor_align))
        note = sheet.cell_note_map.get((r - 1, c - 1))
        if comment is None:
            check(note is None, "%s: unexpected note" % where)
        else:
            check(note is not None and note.text == comment,
                  "%s: note %r, want %r" % (where, note.text[:40] if note else None, comment[:40]))
        widest[c - 1] = max(widest.get(c - 1, 0), len(text))
    for col, chars in widest.items():
        info = sheet.colinfo_map.get(col)
        if chars == 0:
            continue
        width = info.width if info else 0
        # A character of the default font is between about a third and twice the digit's width.
        low, high = min(int(chars * 256 * 0.35), 255 * 256), chars * 256 * 2 + 1024
        check(low <= width <= high, "column %d: width %d for %d characters" % (col, width, chars))
    for message in problems[:40]:
        print(message)
    print("%d cells checked, %d problems" % (len(cells), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

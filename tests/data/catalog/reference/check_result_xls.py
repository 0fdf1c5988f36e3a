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
import struct
import sys

import xlrd
from xlrd import compdoc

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


def sst_index_problems(path):
    """EXTSST must point at the start of every dsst-th string of the SST (xlrd ignores it, Excel
    uses it): walks the SST and its CONTINUE records and compares."""
    with open(path, "rb") as f:
        stream = compdoc.CompDoc(f.read()).get_named_stream("Workbook")
    records, pos = [], 0
    while pos + 4 <= len(stream):
        kind, length = struct.unpack_from("<HH", stream, pos)
        records.append((kind, pos, stream[pos + 4:pos + 4 + length]))
        pos += 4 + length
        if kind == 0x000A:
            break
    first = next(i for i, r in enumerate(records) if r[0] == 0x00FC)
    parts = [(records[first][1] + 4, records[first][2])]
    for kind, at, data in records[first + 1:]:
        if kind != 0x003C:
            break
        parts.append((at + 4, data))
    ext = next(r[2] for r in records if r[0] == 0x00FF)
    bucket = struct.unpack_from("<H", ext)[0]
    unique = struct.unpack_from("<I", parts[0][1], 4)[0]
    part, offset, starts = 0, 8, []

    def take(n):
        nonlocal part, offset
        out = b""
        while n:
            if offset == len(parts[part][1]):
                part, offset = part + 1, 0
            chunk = parts[part][1][offset:offset + n]
            out, offset, n = out + chunk, offset + len(chunk), n - len(chunk)
        return out

    for _ in range(unique):
        if offset == len(parts[part][1]):
            part, offset = part + 1, 0
        starts.append((parts[part][0] + offset, offset + 4))
        chars, flags = struct.unpack("<HB", take(3))
        runs = struct.unpack("<H", take(2))[0] if flags & 8 else 0
        extra = struct.unpack("<I", take(4))[0] if flags & 4 else 0
        wide = flags & 1
        while chars:
            if offset == len(parts[part][1]):
                part, offset = part + 1, 0
                wide = parts[part][1][0] & 1
                offset = 1
            room = (len(parts[part][1]) - offset) >> wide
            n = min(room, chars)
            offset, chars = offset + (n << wide), chars - n
        take(4 * runs + extra)
    problems = []
    for k in range(0, unique, bucket):
        ib, cb = struct.unpack_from("<IH", ext, 2 + 8 * (k // bucket))
        if (ib, cb) != starts[k]:
            problems.append("EXTSST bucket %d: (%d, %d), string starts at %r" % (k // bucket, ib, cb, starts[k]))
    if len(parts) < 2:
        problems.append("expected the shared strings to continue over several records")
    return problems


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
    problems += sst_index_problems(written)
    for message in problems[:40]:
        print(message)
    print("%d cells checked, %d problems" % (len(cells), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

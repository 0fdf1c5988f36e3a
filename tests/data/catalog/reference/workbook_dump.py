#!/usr/bin/env python3
"""Reference implementation of loading a workbook sheet into a catalogue table.

It works from NAME.expected.json, i.e. from what an independent reader (xlrd) saw in the
third-party fixture, and prints the table in the format of `orvantis-cli dump --comments`:
one line per table row (header row and row-number column included), cells joined by TAB,
UTF-8, with backslash, TAB, CR and LF escaped; then one line per comment.

    workbook_dump.py JSON SHEET_INDEX {ru|en} [--samples]

--samples prints only the table rows of the sheet rows the JSON lists (for the large file).
Regenerate the golden files with regenerate.sh next to this script.
"""
import datetime
import json
import math
import re
import sys
import unicodedata

FORMATS = {
    "ru": (",", "dd.MM.yyyy", "HH:mm:ss"),
    "en": (".", "M/d/yyyy", "h:mm:ss AP"),
}
ERRORS = {0: "#NULL!", 7: "#DIV/0!", 15: "#VALUE!", 23: "#REF!", 29: "#NAME?", 36: "#NUM!", 42: "N/A"}
COLUMN_CAP = 20


# Letters and signs without a canonical decomposition to ASCII, and how Windows-1251 spells them.
SPELLED = {
    "ß": "ss", "ẞ": "SS", "æ": "ae", "Æ": "AE", "œ": "oe", "Œ": "OE", "ø": "o", "Ø": "O", "ł": "l", "Ł": "L",
    "đ": "d", "Đ": "D", "ð": "d", "Ð": "D", "þ": "th", "Þ": "Th", "ı": "i", "ħ": "h", "Ħ": "H", "ŧ": "t",
    "Ŧ": "T", "ŀ": "l", "Ŀ": "L", "ĸ": "k", "ſ": "s", "ƒ": "f", "Ƒ": "F", "ŋ": "ng", "Ŋ": "NG",
    "\u2010": "-", "\u2011": "-", "\u2012": "-", "\u2015": "\u2014", "\u2212": "-", "\u2032": "'",
    "\u2033": '"', "\u00b4": "'", "\u02bc": "'",
}


def fold(ch):
    """A character the code page lacks, spelled with the letters it has, or None."""
    if ch in SPELLED:
        return SPELLED[ch]
    if 0xFF01 <= ord(ch) <= 0xFF5E:
        return chr(ord(ch) - 0xFEE0)
    base = "".join(c for c in unicodedata.normalize("NFD", ch) if not unicodedata.combining(c))
    if base != ch and base and len(base) <= 2 and all(ord(c) < 128 for c in base):
        return base
    return None


def as_cp1251(text):
    """What survives the trip into Windows-1251: accented letters folded to their base letters,
    combining marks dropped, '?' for what it still cannot hold."""
    out = []
    for ch in text:
        try:
            ch.encode("cp1251")
            out.append(ch)
            continue
        except UnicodeEncodeError:
            pass
        if 0x300 <= ord(ch) <= 0x36F:
            continue
        folded = fold(ch)
        out.append(folded if folded is not None else "?")
    return "".join(out)


def number_text(value, sep):
    if value == 0:
        return "0"
    return ("%.15g" % value).replace(".", sep)


def read_number(text, sep):
    digits = "[0-9]"
    pattern = r" *[+-]?(?:{d}+(?:{s}{d}*)?|{s}{d}+)(?:[eE][+-]?{d}+)? *".format(d=digits, s=re.escape(sep))
    if not re.fullmatch(pattern, text):
        return None
    value = float(text.strip(" ").replace(sep, "."))
    return value if math.isfinite(value) else None


def tokens(pattern):
    """Splits a pattern into ('lit', text) and ('tok', letters) pieces; quotes as in Qt."""
    out, i = [], 0
    while i < len(pattern):
        c = pattern[i]
        if c == "'":
            if pattern[i + 1:i + 2] == "'":
                out.append(("lit", "'"))
                i += 2
                continue
            j, lit = i + 1, ""
            while j < len(pattern):
                if pattern[j] == "'":
                    if pattern[j + 1:j + 2] == "'":
                        lit, j = lit + "'", j + 2
                        continue
                    break
                lit, j = lit + pattern[j], j + 1
            out.append(("lit", lit))
            i = j + 1
            continue
        if pattern[i:i + 2] in ("AP", "ap"):
            out.append(("tok", pattern[i:i + 2]))
            i += 2
            continue
        run = len(pattern[i:]) - len(pattern[i:].lstrip(c))
        if c == "y":
            take = 4 if run >= 4 else 2 if run >= 2 else 0
        elif c in "dMHhms":
            take = min(run, 2)
        else:
            take = 0
        if take:
            out.append(("tok", c * take))
            i += take
        else:
            out.append(("lit", c))
            i += 1
    return out


def format_date(day_number, pattern):
    d = datetime.date(1899, 12, 30) + datetime.timedelta(days=day_number)
    values = {"d": str(d.day), "dd": "%02d" % d.day, "M": str(d.month), "MM": "%02d" % d.month,
              "yy": "%02d" % (d.year % 100), "yyyy": "%04d" % d.year}
    return "".join(values.get(v, v) if k == "tok" else v for k, v in tokens(pattern))


def format_time(fraction, pattern):
    ms = min(int(math.floor(fraction * 86400000 + 0.5)), 86399999)
    h, m, s = ms // 3600000, ms // 60000 % 60, ms // 1000 % 60
    pieces = tokens(pattern)
    twelve = any(k == "tok" and v in ("AP", "ap") for k, v in pieces)
    h12 = h % 12 or 12
    hour = h12 if twelve else h
    values = {"H": str(h), "HH": "%02d" % h, "h": str(hour), "hh": "%02d" % hour, "m": str(m), "mm": "%02d" % m,
              "s": str(s), "ss": "%02d" % s, "AP": "AM" if h < 12 else "PM", "ap": "am" if h < 12 else "pm"}
    return "".join(values.get(v, v) if k == "tok" else v for k, v in pieces)


def cell_text(value_text, fmt):
    sep, date_pattern, time_pattern = fmt
    text = value_text.replace("\n", "")
    v = read_number(text, sep)
    if v is None or v == -999999999:
        return text
    if 0 < v < 1:
        return format_time(v, time_pattern)
    if 35000 < v < 40000:
        return format_date(int(v), date_pattern)
    return text


def value_text(cell, sep):
    _row, _col, kind, raw, _text, _record = cell
    if kind == "s":
        return as_cp1251(raw)
    if kind in ("n", "d"):
        return number_text(raw, sep)
    if kind == "b":
        return "TRUE" if raw else "FALSE"
    return ERRORS.get(raw, "N/A")


def build_table(sheet, fmt):
    used = sheet["used"]
    last_row, last_col = (used[2], used[3]) if used else (0, 0)
    columns = min(last_col + 1, COLUMN_CAP)
    grid = [[""] * (columns + 1) for _ in range(last_row + 2)]
    comments = {}
    for cell in sheet["cells"]:
        row, col = cell[0], cell[1]
        if col < columns:
            grid[row + 1][col + 1] = cell_text(value_text(cell, fmt[0]), fmt)
    for row, col, text, _author in sheet["notes"]:
        if row > 0 and col > 0 and row <= last_row and col < columns:
            comments[(row + 1, col + 1)] = as_cp1251(text)
    for c in range(1, columns + 1):
        grid[0][c] = str(c)
    for r in range(1, len(grid)):
        grid[r][0] = str(r)
    # Trailing empty columns, then trailing empty rows; a table without data keeps its shape.
    k = columns
    while k >= 1 and all(grid[r][k] == "" for r in range(1, len(grid))):
        k -= 1
    if k >= 1:
        grid = [row[:k + 1] for row in grid]
    k = len(grid) - 1
    while k >= 1 and all(v == "" for v in grid[k][1:]):
        k -= 1
    if k >= 1:
        grid = grid[:k + 1]
    grid[0][0] = ""
    comments = {key: v for key, v in comments.items() if key[0] < len(grid) and key[1] < len(grid[0])}
    return grid, comments


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


def main():
    path, index, locale = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    samples = "--samples" in sys.argv[4:]
    with open(path, encoding="utf-8") as f:
        sheet = json.load(f)["sheets"][index]
    grid, comments = build_table(sheet, FORMATS[locale])
    out = sys.stdout
    rows = range(len(grid))
    if samples:
        rows = [r + 1 for r in sheet["sample_rows"] if r + 1 < len(grid)]
    for r in rows:
        out.write("\t".join(escape(v) for v in grid[r]) + "\n")
    if not samples:
        for (r, c) in sorted(comments):
            out.write("comment\t%d\t%d\t%s\n" % (c, r, escape(comments[(r, c)])))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the damaged and hostile .xlsx fixtures (small by design) with Python's zipfile.

    /usr/bin/python3 gen_damaged.py OUTDIR GOOD.xlsx
"""
import struct
import sys
import zipfile

CONTENT_TYPES = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
                 'content-types"/>')
RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
        'relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
WORKBOOK = ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/'
            '2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
            '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/'
                 '2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/'
                 '2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" '
                 'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" '
                 'Target="sharedStrings.xml"/></Relationships>')
SHEET_HEAD = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/'
              '2006/main">')
STRINGS = ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/'
           'main"><si><t>shared</t></si></sst>')


def sheet(body):
    return SHEET_HEAD + "<sheetData>" + body + "</sheetData></worksheet>"


def book(path, sheet_xml, strings=STRINGS, workbook=WORKBOOK, drop=()):
    parts = {"[Content_Types].xml": CONTENT_TYPES, "_rels/.rels": RELS, "xl/workbook.xml": workbook,
             "xl/_rels/workbook.xml.rels": WORKBOOK_RELS, "xl/worksheets/sheet1.xml": sheet_xml,
             "xl/sharedStrings.xml": strings}
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            if name not in drop:
                z.writestr(name, data)


def patch_declared_size(path, part, size):
    """Makes the local and central headers of part claim `size` inflated bytes."""
    data = bytearray(open(path, "rb").read())
    name = part.encode()
    at = data.find(b"PK\x03\x04")
    while at >= 0:
        if data[at + 30:at + 30 + len(name)] == name:
            struct.pack_into("<I", data, at + 22, size)
        at = data.find(b"PK\x03\x04", at + 4)
    at = data.find(b"PK\x01\x02")
    while at >= 0:
        if data[at + 46:at + 46 + len(name)] == name:
            struct.pack_into("<I", data, at + 24, size)
        at = data.find(b"PK\x01\x02", at + 4)
    open(path, "wb").write(bytes(data))


def main():
    out, good = sys.argv[1], sys.argv[2]
    cells = '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>320</v></c></row>'
    book(out + "/minimal.xlsx", sheet(cells))
    whole = open(good, "rb").read()
    open(out + "/truncated.xlsx", "wb").write(whole[: len(whole) // 2])
    # 8 MB of blanks inside the sheet: a few kilobytes packed.
    book(out + "/inflates_large.xlsx", SHEET_HEAD + " " * (8 << 20) + "<sheetData>" + cells + "</sheetData></worksheet>")
    book(out + "/lies_about_size.xlsx", SHEET_HEAD + " " * (8 << 20) + "<sheetData>" + cells + "</sheetData></worksheet>")
    patch_declared_size(out + "/lies_about_size.xlsx", "xl/worksheets/sheet1.xml", 1000)
    laughs = ('<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">'
              + "".join('<!ENTITY lol%d "%s">' % (i, ("&lol%d;" % (i - 1) if i > 1 else "&lol;") * 10)
                        for i in range(1, 10))
              + ']><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&lol9;</t></si></sst>')
    book(out + "/billion_laughs.xlsx", sheet(cells), strings=laughs)
    external = ('<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY xxe SYSTEM "file:///etc/passwd">]>'
                '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&xxe;</t></si></sst>')
    book(out + "/external_entity.xlsx", sheet(cells), strings=external)
    # The dimension and column records claim the whole width; one real cell far right.
    claims = (SHEET_HEAD + '<dimension ref="A1:XFD1048576"/><cols><col min="1" max="16384" width="9"/></cols>'
              '<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="XFD1"><v>1</v></c></row></sheetData>'
              '</worksheet>')
    book(out + "/million_columns.xlsx", claims)
    book(out + "/cell_beyond_sheet.xlsx", sheet('<row r="1"><c r="XFE1"><v>1</v></c></row>'))
    book(out + "/no_workbook.xlsx", sheet(cells), drop=("xl/workbook.xml",))
    book(out + "/not_xml.xlsx", SHEET_HEAD + "<sheetData><row><c><v>1</v></row>")
    # Cells without references, a cell without a value, escapes, inline and ISO-date cells.
    odd = ('<row><c t="s"><v>0</v></c><c t="s"/><c t="inlineStr"><is><t>in_x000D_line</t>'
           '<rPh><t>phonetic</t></rPh></is></c><c t="d"><v>2000-01-01T06:00:00</v></c><c t="e"><v>#N/A</v></c>'
           '<c t="b"><v>0</v></c><c t="str"><v>formula text</v></c><c><v>not a number</v></c></row>'
           '<row r="4"><c r="B4" s="0"/></row>')
    book(out + "/odd_cells.xlsx", sheet(odd))


if __name__ == "__main__":
    main()

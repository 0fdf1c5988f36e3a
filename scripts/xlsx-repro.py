#!/usr/bin/env python3
"""Writes hostile .xlsx files that once made loading hang, balloon or go silently blank, to time
the reader on them (each should load or be refused within seconds):

    scripts/xlsx-repro.py OUTDIR [SCALE]
    for f in OUTDIR/*.xlsx; do /usr/bin/time -v build/dev/src/cli/orvantis-cli dump "$f" >/dev/null; done

SCALE (default 1) multiplies the sizes; the files are small once packed.
"""
import os
import sys
import zipfile

RELS = ('<Relationships><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
SHEET = '<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>'
STRINGS = '<sst><si><t>shared</t></si></sst>'


def workbook(sheets):
    return ('<workbook xmlns:r="r"><sheets>' + "".join('<sheet name="S%d" r:id="%s"/>' % (i, rid)
                                                         for i, rid in enumerate(sheets)) + '</sheets></workbook>')


def relationships(items):
    return "<Relationships>" + "".join('<Relationship Id="%s" Type="%s%s" Target="%s"/>' % item
                                       for item in items) + "</Relationships>"


def write(path, workbook_xml, rels_xml, sheet_xml=SHEET, strings_xml=STRINGS):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("_rels/.rels", RELS)
        z.writestr("xl/workbook.xml", workbook_xml)
        z.writestr("xl/_rels/workbook.xml.rels", rels_xml)
        z.writestr("xl/worksheets/sheet1.xml", sheet_xml)
        z.writestr("xl/sharedStrings.xml", strings_xml)


def main():
    out = sys.argv[1]
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    os.makedirs(out, exist_ok=True)
    plain = relationships([("rId1", TYPE, "worksheet", "worksheets/sheet1.xml"),
                           ("rId2", TYPE, "sharedStrings", "sharedStrings.xml")])
    mb = 1 << 20
    # One long token of each kind.
    write(out + "/long_attribute.xlsx", workbook(["rId1"]).replace("<sheets>", '<sheets a="%s">' % ("x" * 25 * mb * scale)),
          plain)
    write(out + "/long_comment.xlsx", workbook(["rId1"]), plain,
          sheet_xml="<!--" + "x" * 25 * mb * scale + "-->" + SHEET)
    write(out + "/long_text.xlsx", workbook(["rId1"]), plain,
          strings_xml="<sst><si><t>" + "x" * 400 * mb * scale + "</t></si></sst>")
    # Many sheets whose relationship ids have one length.
    count = 150000 * scale
    ids = ["rId%07d" % i for i in range(count)]
    write(out + "/many_sheets.xlsx", workbook(ids),
          relationships([(rid, TYPE, "worksheet", "worksheets/sheet1.xml") for rid in ids]
                        + [("rIdS", TYPE, "sharedStrings", "sharedStrings.xml")]))
    # Many sheets and relationships sharing one id.
    write(out + "/shared_relationship_id.xlsx", workbook(["rId1"] * 3000 * scale),
          relationships([("rId1", TYPE, "worksheet", "worksheets/sheet1.xml")] * 3000 * scale))
    # Millions of empty shared strings.
    write(out + "/empty_strings.xlsx", workbook(["rId1"]), plain,
          strings_xml="<sst>" + "<si/>" * (50 * mb * scale) + "</sst>")
    # Damaged shared strings: a missing part, and an index past the items.
    write(out + "/strings_missing.xlsx", workbook(["rId1"]), relationships([
        ("rId1", TYPE, "worksheet", "worksheets/sheet1.xml"), ("rId2", TYPE, "sharedStrings", "absent.xml")]))
    write(out + "/index_past_strings.xlsx", workbook(["rId1"]), plain,
          sheet_xml=SHEET.replace("<v>0</v>", "<v>5</v>"))


if __name__ == "__main__":
    main()

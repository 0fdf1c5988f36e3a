#!/usr/bin/env python3
"""Makes the damaged workbooks of this folder from the third-party fixtures in ../workbooks.

Each file is a copy of a fixture with a few bytes of its Workbook stream changed in place, so
that the container stays valid and only the workbook structure named by the file is broken.
Run from anywhere: python3 make_damaged.py
"""

import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
SOURCES = HERE.parent / "workbooks"
FREE, END = 0xFFFFFFFF, 0xFFFFFFFE


class Container:
    """The OLE2 compound file, enough to find the bytes of one stream."""

    def __init__(self, data):
        self.data = bytearray(data)
        self.sector = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini = 1 << struct.unpack_from("<H", data, 0x20)[0]
        self.cutoff = struct.unpack_from("<I", data, 0x38)[0]
        fat_sectors = [s for s in struct.unpack_from("<109I", data, 0x4C) if s not in (FREE, END)]
        self.fat = []
        for s in fat_sectors:
            self.fat += struct.unpack_from("<%dI" % (self.sector // 4), data, self.offset(s))
        self.minifat = []
        for s in self.chain(struct.unpack_from("<I", data, 0x3C)[0]):
            self.minifat += struct.unpack_from("<%dI" % (self.sector // 4), data, self.offset(s))
        self.entries = {}
        for s in self.chain(struct.unpack_from("<I", data, 0x30)[0]):
            for i in range(self.sector // 128):
                at = self.offset(s) + 128 * i
                length = struct.unpack_from("<H", data, at + 64)[0]
                name = bytes(data[at:at + max(length - 2, 0)]).decode("utf-16-le")
                start, size = struct.unpack_from("<II", data, at + 116)
                self.entries.setdefault(name, (start, size))
        self.root_chain = self.chain(self.entries["Root Entry"][0])

    def offset(self, sector):
        return (sector + 1) * self.sector

    def chain(self, start, table=None):
        table = self.fat if table is None else table
        out = []
        while start not in (FREE, END) and start < len(table) and len(out) < len(table):
            out.append(start)
            start = table[start]
        return out

    def stream_offsets(self, name):
        """File offset of every byte of the stream, in order."""
        start, size = self.entries[name]
        offsets = []
        if size >= self.cutoff:
            for s in self.chain(start):
                offsets += range(self.offset(s), self.offset(s) + self.sector)
        else:
            per = self.sector // self.mini
            for m in self.chain(start, self.minifat):
                base = self.offset(self.root_chain[m // per]) + (m % per) * self.mini
                offsets += range(base, base + self.mini)
        return offsets[:size]


def records(stream):
    """(type, offset of the body, length) of every record."""
    at = 0
    while at + 4 <= len(stream):
        kind, length = struct.unpack_from("<HH", stream, at)
        yield kind, at + 4, length
        at += 4 + length


def patched(source, change):
    container = Container((SOURCES / source).read_bytes())
    where = container.stream_offsets("Workbook")
    stream = bytearray(container.data[i] for i in where)
    change(stream)
    for i, byte in zip(where, stream):
        container.data[i] = byte
    return bytes(container.data)


def first(stream, kind, after=0):
    return next(body for k, body, _ in records(stream) if k == kind and body > after)


def first_sheet(stream):
    """Offset of the first sheet's BOF body (from its BOUNDSHEET)."""
    return struct.unpack_from("<I", stream, first(stream, 0x0085))[0] + 4


def sst_count_zero(stream):
    sst = first(stream, 0x00FC)
    struct.pack_into("<II", stream, sst, 0, 0)


def sst_claims_more(stream):
    sst = first(stream, 0x00FC)
    total, unique = struct.unpack_from("<II", stream, sst)
    struct.pack_into("<II", stream, sst, total + 1000, unique + 1000)


def sst_huge_string_length(stream):
    sst = first(stream, 0x00FC)
    struct.pack_into("<H", stream, sst + 8, 0xFFFF)


def formula_string_missing(stream):
    string = first(stream, 0x0207, first_sheet(stream))
    struct.pack_into("<H", stream, string - 4, 0x0000)


def note_text_short(stream):
    txo = first(stream, 0x01B6, first_sheet(stream))
    count = struct.unpack_from("<H", stream, txo + 10)[0]
    struct.pack_into("<H", stream, txo + 10, count + 100)


DAMAGED = {
    "sst_count_zero.xls": ("xlwt_sst.xls", sst_count_zero),
    "sst_claims_more_strings.xls": ("xlwt_sst.xls", sst_claims_more),
    "sst_huge_string_length.xls": ("we_sst.xls", sst_huge_string_length),
    "formula_string_missing.xls": ("gnumeric_formulas.xls", formula_string_missing),
    "note_text_short.xls": ("we_notes.xls", note_text_short),
}

if __name__ == "__main__":
    for name, (source, change) in DAMAGED.items():
        (HERE / name).write_bytes(patched(source, change))
        print(name, "from", source)

#!/usr/bin/env python3
"""Writes openpyxl_values.xlsx and openpyxl_1904.xlsx with python3-openpyxl (Debian's 3.0.9).

    /usr/bin/python3 gen_openpyxl.py OUTDIR
"""
import datetime
import sys

import openpyxl
from openpyxl.comments import Comment
from openpyxl.utils.datetime import CALENDAR_MAC_1904


def values(wb):
    ws = wb.active
    ws.title = "Каталог"
    ws.append(["Исполнитель", "Альбом", "Битрейт", "Размер", "Дата"])
    ws.append(["Кино", "Группа крови (1988)", 320, 87.25, datetime.date(2000, 1, 1)])
    ws.append(["Motörhead", "Ace of Spades (1980)", "192 kbps", 4700, datetime.time(6, 0, 0)])
    ws.append(["東京事変", "Ёлка № 5 — «live»", True, False, datetime.datetime(1995, 10, 29, 12, 0)])
    ws.append(["Line 1\nLine 2", "Tab\there", 0.1 + 0.2, -99999, "36526"])
    ws.append(["=SUM(A1)", "-999999999", 2 ** 53, 1e20, "0.25"])
    ws["B2"].comment = Comment("Лучший альбом группы", "Собиратель")
    ws["A4"].comment = Comment("в колонке A", "x")
    ws["C1"].comment = Comment("в строке 1", "x")
    ws["E6"] = "=1/0"  # a formula without a stored result
    ws["H9"] = None
    ws["H9"].number_format = "0.00"  # a formatted blank widens the used range only
    second = wb.create_sheet("Second")
    second["C5"] = "first used cell C5"
    wb.create_sheet("Пустой")
    wide = wb.create_sheet("Wide25")
    for c in range(1, 26):
        wide.cell(row=1, column=c, value="c%d" % c)


def mac_1904(wb):
    wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Mac"
    ws.append(["Date", datetime.date(2000, 1, 1)])
    ws.append(["Number", 36526])
    ws.append(["Time", datetime.time(18, 0)])


def main():
    out = sys.argv[1]
    wb = openpyxl.Workbook()
    values(wb)
    wb.save(out + "/openpyxl_values.xlsx")
    wb = openpyxl.Workbook()
    mac_1904(wb)
    wb.save(out + "/openpyxl_1904.xlsx")


if __name__ == "__main__":
    main()

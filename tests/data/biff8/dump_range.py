#!/usr/bin/python3
# Prints what xlrd reads of one sheet inside a cell range: the file's sheet count, then the
# sheet's cells, column settings and row settings within rows top..bottom, columns left..right.
# Usage: dump_range.py FILE SHEET TOP LEFT BOTTOM RIGHT (0-based, inclusive)
import sys
import xlrd

path, name = sys.argv[1], sys.argv[2]
top, left, bottom, right = (int(a) for a in sys.argv[3:7])
book = xlrd.open_workbook(path, formatting_info=True)
print("sheets", book.nsheets)
sheet = book.sheet_by_name(name)
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype != xlrd.XL_CELL_EMPTY and top <= r <= bottom and left <= c <= right:
            print("cell", r, c, cell.ctype, repr(cell.value), cell.xf_index)
for c, info in sorted(sheet.colinfo_map.items()):
    if left <= c <= right:
        print("col", c, info.width, info.hidden, info.xf_index)
for r, info in sorted(sheet.rowinfo_map.items()):
    if top <= r <= bottom:
        print("row", r, info.height, info.hidden)

#!/usr/bin/python3
"""Compares the first sheet of two .xls files cell by cell, as xlrd reads them: type, value,
number format and wrapping. Used to check that a change to the converter keeps every cell of a
generated statement the same.

    compare_xls_cells.py BEFORE.xls AFTER.xls      (exit status 1 when any cell differs)
"""
import sys

import xlrd


def cells(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    out = []
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            xf = book.xf_list[cell.xf_index]
            out.append((r, c, cell.ctype, cell.value, book.format_map[xf.format_key].format_str,
                        xf.alignment.text_wrapped))
    return sheet.nrows, sheet.ncols, out


def main():
    a, b = cells(sys.argv[1]), cells(sys.argv[2])
    diff = [(x, y) for x, y in zip(a[2], b[2]) if x != y]
    count = len(diff) + abs(len(a[2]) - len(b[2]))
    print("rows/cols %s %s, cells %d, differences %d" % (a[:2], b[:2], len(a[2]), count))
    for x, y in diff[:10]:
        print("  %r\n  %r" % (x, y))
    sys.exit(1 if count or a[:2] != b[:2] else 0)


if __name__ == "__main__":
    main()

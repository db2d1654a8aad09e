#!/usr/bin/python3
# Prints every sheet name and cell value of .xls files as xlrd reads them, one line a cell.
import sys
import xlrd

for path in sys.argv[1:]:
    book = xlrd.open_workbook(path, formatting_info=True)
    for sheet in book.sheets():
        print("sheet", sheet.name, sheet.nrows, sheet.ncols)
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype != xlrd.XL_CELL_EMPTY:
                    fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
                    print(r, c, cell.ctype, repr(cell.value), fmt)

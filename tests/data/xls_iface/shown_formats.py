# Prints the format each probed cell of the first sheet shows as xlrd reads an .xls: its own
# format, else its row's, else its column's, else the default; then the number of cells.
# Usage: shown_formats.py FILE ROW,COL ... (1-based). One line a probe:
#   ROW,COL number-format font-colour-index borders-left-right-top-bottom (1: drawn)
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)


def shown_xf(r, c):
    if r < sheet.nrows and c < sheet.ncols and sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY:
        return sheet.cell_xf_index(r, c)
    row = sheet.rowinfo_map.get(r)
    if row is not None and row.has_default_xf_index:  # set: the row has a format of its own
        return row.xf_index
    col = sheet.colinfo_map.get(c)
    return col.xf_index if col is not None else 15


for probe in sys.argv[2:]:
    r, c = (int(v) - 1 for v in probe.split(","))
    xf = book.xf_list[shown_xf(r, c)]
    b = xf.border
    sides = "".join("1" if s else "0" for s in (b.left_line_style, b.right_line_style, b.top_line_style,
                                                  b.bottom_line_style))
    print(probe, book.format_map[xf.format_key].format_str, book.font_list[xf.font_index].colour_index, sides)
print("cells", sum(1 for r in range(sheet.nrows) for c in range(sheet.ncols)
                   if sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY))

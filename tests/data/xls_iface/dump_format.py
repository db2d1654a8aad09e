# Prints what an independent reader (xlrd) finds of the formatting of an .xls: row and column
# settings, each cell with its number format, font and fill, the styles and the palette entries
# that differ from the standard palette. One fact a line, so tests can look for lines.
import sys

import xlrd
from xlrd.formatting import excel_default_palette_b8

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for i, rgb in enumerate(excel_default_palette_b8):
    if book.colour_map.get(8 + i) != rgb:
        print("palette %d: %s" % (8 + i, book.colour_map.get(8 + i)))
for name in sorted(book.style_name_map):
    print("style %s" % name)
for s, sheet in enumerate(book.sheets(), 1):
    print("sheet %d defcolwidth=%s standardwidth=%s defrowheight=%s" %
          (s, sheet.defcolwidth, sheet.standardwidth, sheet.default_row_height))
    for r in sorted(sheet.rowinfo_map):
        ri = sheet.rowinfo_map[r]
        xf = ri.xf_index if ri.has_default_xf_index else -1  # the flag marks a formatted row
        print("sheet %d row %d height=%d hidden=%d level=%d collapsed=%d xf=%d" %
              (s, r + 1, ri.height, ri.hidden, ri.outline_level, ri.outline_group_starts_ends, xf))
    for c in sorted(sheet.colinfo_map):
        ci = sheet.colinfo_map[c]
        print("sheet %d col %d width=%d hidden=%d level=%d collapsed=%d" %
              (s, c + 1, ci.width, ci.hidden, ci.outline_level, ci.collapsed))
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            fmt = book.format_map[xf.format_key].format_str
            print("sheet %d cell %d,%d %r fmt=%s font=%s,%d,w%d,i%d,c%d fill=%d,%d" %
                  (s, r + 1, c + 1, cell.value, fmt, font.name, font.height, font.weight, font.italic,
                   font.colour_index, xf.background.fill_pattern, xf.background.pattern_colour_index))

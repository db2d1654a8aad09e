#!/usr/bin/python3
# Writes layout.xls: a sheet with set column widths, hidden and grouped columns, row heights,
# hidden and grouped rows, and a few formatted cells.
import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Layout")
sheet.col(1).width = 4000
sheet.col(2).hidden = True
sheet.col(3).level = 2
sheet.row(1).height = 500
sheet.row(1).height_mismatch = True
sheet.row(2).hidden = True
sheet.row(3).level = 1
bold = xlwt.easyxf("font: bold on, name Verdana; pattern: pattern solid, fore_colour yellow", num_format_str="0.00")
sheet.write(0, 0, "title", bold)
sheet.write(1, 1, 2.5, bold)
sheet.write(3, 3, "grouped")
book.save("layout.xls")

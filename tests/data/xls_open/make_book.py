#!/usr/bin/python3
# Writes book.xls: a statement-like first sheet (dates, texts, formatted numbers, a gap row
# and a gap cell) and a second sheet that must not be read.
import datetime
import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Statement")
other = book.add_sheet("Other")

us_date = xlwt.easyxf(num_format_str="MM/DD/YYYY")
iso_date = xlwt.easyxf(num_format_str="YYYY-MM-DD")
money = xlwt.easyxf(num_format_str="#,##0.00")
percent = xlwt.easyxf(num_format_str="0%")

for col, title in enumerate(["!TRNS", "DATE", "NAME", "AMOUNT", "COUNT"]):
    sheet.write(0, col, title)
sheet.write(1, 0, "TRNS")
sheet.write(1, 1, datetime.date(2024, 3, 5), us_date)
sheet.write(1, 2, "Caf\u00e9 \u0141\u00f3d\u017a")
sheet.write(1, 3, -1234.5, money)
sheet.write(1, 4, 3)
# row 3 left empty
sheet.write(3, 0, "SPL")
sheet.write(3, 1, datetime.date(2024, 12, 31), iso_date)
sheet.write(3, 3, 0.25, percent)
sheet.write(3, 5, 1.5)
sheet.write(4, 0, "ENDTRNS")

other.write(0, 0, "not this sheet")
other.write(9, 9, 42)

book.save("book.xls")

# active.xls: the third sheet is the stored active one.
# hidden.xls: the stored active sheet is hidden, so the first visible one is read.
for name, active, hidden in [("active.xls", 2, None), ("hidden.xls", 0, 0)]:
    book = xlwt.Workbook(encoding="utf-8")
    for index in range(3):
        sheet = book.add_sheet("Sheet%d" % (index + 1))
        sheet.write(0, 0, "sheet %d" % (index + 1))
        if index == hidden:
            sheet.visibility = 1
    book.active_sheet = active
    book.save(name)

# palette.xls: palette entry 8 (position 9) changed to RGB 1, 2, 3 and used by a cell's font.
book = xlwt.Workbook(encoding="utf-8")
book.set_colour_RGB(0x10, 1, 2, 3)
sheet = book.add_sheet("Sheet1")
sheet.write(0, 0, "coloured", xlwt.easyxf("font: colour_index 0x10"))
book.save("palette.xls")

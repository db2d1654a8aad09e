#!/usr/bin/python3
# Writes the small .xls files the loader tests and the loader fuzz target start from.
# Run with /usr/bin/python3 (python3-xlwt) from this folder.
import datetime
import xlwt

def cells():
    book = xlwt.Workbook()
    sheet = book.add_sheet("Cells")
    sheet.write(0, 0, "Date")
    sheet.write(0, 1, "Amount")
    sheet.write(1, 0, datetime.date(2024, 3, 1), xlwt.easyxf(num_format_str="dd/mm/yyyy"))
    sheet.write(1, 1, -12.5)
    sheet.write(2, 1, 100)
    sheet.write(3, 0, True)
    sheet.write(4, 2, xlwt.Formula("B2+B3"))
    sheet.write_merge(5, 5, 0, 2, "merged")
    sheet.col(0).width = 4000
    book.save("cells.xls")

def sheets():
    book = xlwt.Workbook()
    for name, rows in (("First", 1), ("Second sheet", 40), ("Third", 3)):
        sheet = book.add_sheet(name)
        for r in range(rows):
            sheet.write(r, 0, "row %d of %s" % (r, name))
            sheet.write(r, 1, r * 1.25)
    book.save("sheets.xls")

def long_strings():
    # Strings long enough to carry the shared-string table over CONTINUE records.
    book = xlwt.Workbook()
    sheet = book.add_sheet("Long")
    for r in range(3):
        sheet.write(r, 0, ("%d:" % r) + "x" * 3000 + "\u20ac" * (r * 100))
    book.save("long_strings.xls")

cells()
sheets()
long_strings()

def two_sheets():
    book = xlwt.Workbook()
    book.add_sheet("Small").write(0, 0, 1)
    big = book.add_sheet("Big")
    for r in range(200):
        big.write(r, 0, r)
        big.write(r, 1, "text %d" % (r % 7))
    book.save("two_sheets.xls")

two_sheets()

#!/usr/bin/python3
# Writes formulas.xls: formula cells between value cells on several rows, for the tests that
# open a file with formulas and save it back. Run with /usr/bin/python3 (python3-xlwt) here.
import xlwt

book = xlwt.Workbook()
sheet = book.add_sheet("Formulas")
sheet.write(0, 0, "Amount")
sheet.write(0, 1, "Twice")
for r in range(1, 6):
    sheet.write(r, 0, r * 1.5)
    sheet.write(r, 1, xlwt.Formula("A%d*2" % (r + 1)))
    sheet.write(r, 2, "row %d" % r)
sheet.write(6, 0, xlwt.Formula("SUM(A2:A6)"))
sheet.write(6, 1, xlwt.Formula("\"total \"&A7"))
sheet.write(6, 2, xlwt.Formula("A2>1"))
sheet.write(40, 3, xlwt.Formula("1/0"))
sheet.write(40, 4, 7)
book.add_sheet("Second").write(0, 0, xlwt.Formula("Formulas!A2+1"))
book.save("formulas.xls")

#!/usr/bin/python3
# Writes the sources of the .xls fuzzing seeds in this folder, workbooks saved by writers other
# than the engine (LibreOffice, gnumeric, xlwt), whose records the loaders see nowhere else:
# notes, hyperlinks, defined names, print titles, an auto-filter, a data validation, conditional
# formats, a hidden and a protected sheet, a picture, a tab colour, headers and footers.
#   python3 make_seeds.py
#   soffice --headless --convert-to 'xls:MS Excel 97' --outdir lo rich.xlsx odd.csv
#   mv lo/rich.xls lo_rich.xls; mv lo/odd.xls lo_csv.xls
#   ssconvert --export-type=Gnumeric_Excel:excel_biff8 rich.xlsx gnumeric_rich.xls
#   ssconvert --export-type=Gnumeric_Excel:excel_biff8 odd.csv gnumeric_csv.xls
# xlwt_bitmap.xls is written directly.
import datetime
import struct

import openpyxl
import xlwt
from openpyxl.comments import Comment
from openpyxl.formatting.rule import CellIsRule
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.datavalidation import DataValidation


def rich():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Main"
    ws.append(["Date", "Payee", "Amount", "Note"])
    for i in range(12):
        ws.append([datetime.date(2024, 1, i + 1), "Payee %d & <co>" % i, (-1) ** i * 10.25 * i, "n%d" % i])
    ws["A1"].comment = Comment("header comment", "someone")
    ws["B3"].comment = Comment("a longer comment\nwith two lines \u00e9", "x")
    ws["D2"].hyperlink = "https://example.com/a?b=1"
    ws["D3"].hyperlink = "#Other!A1"
    ws.merge_cells("E1:G2")
    ws["E1"] = "Merged title"
    ws["E1"].font = Font(bold=True, size=14, color="FF0000")
    ws["E1"].fill = PatternFill("solid", fgColor="FFFF00")
    ws["E1"].alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
    ws["C2"].border = Border(left=Side("thin"), right=Side("double"), top=Side("dotted"), bottom=Side("thick"))
    for r in range(2, 14):
        ws.cell(r, 3).number_format = '#,##0.00;[Red](#,##0.00)'
        ws.cell(r, 1).number_format = 'dd mmm yyyy'
    ws["H2"] = "=SUM(C2:C13)"
    ws["H3"] = '=VLOOKUP("Payee 3 & <co>",B2:C13,2,FALSE)'
    ws["H4"] = "=Other!B2*2"
    ws["H5"] = "=Total"
    ws.freeze_panes = "B2"
    ws.auto_filter.ref = "A1:D13"
    dv = DataValidation(type="list", formula1='"a,b,c"', allow_blank=True)
    ws.add_data_validation(dv)
    dv.add("D15")
    ws.conditional_formatting.add("C2:C13", CellIsRule(operator="lessThan", formula=["0"], font=Font(color="9C0006")))
    ws.column_dimensions["B"].width = 30
    ws.row_dimensions[5].height = 30
    ws.row_dimensions[6].hidden = True
    other = wb.create_sheet("Other")
    other["A1"] = "second"
    other["B2"] = 3.14159
    other.sheet_properties.tabColor = "1072BA"
    other.protection.sheet = True
    hidden = wb.create_sheet("Hidden")
    hidden["A1"] = 1
    hidden.sheet_state = "hidden"
    wb.defined_names.append(DefinedName("Total", attr_text="Main!$C$2:$C$13"))
    wb.defined_names.append(DefinedName("Rate", attr_text="0.05"))
    ws.print_title_rows = "1:1"
    ws.print_area = "A1:D13"
    wb.save("rich.xlsx")


def odd_csv():
    with open("odd.csv", "w", encoding="utf-8") as f:
        f.write('a,b,c\n1,"2,5",2024-01-05\n"multi\nline",=1+2,50%\n\u00e9\u00e8,TRUE,1e308\n')


def bitmap():
    # A 4x4 red 24-bit bitmap: xlwt stores it as an IMDATA record.
    pixels = bytes([0, 0, 255]) * 16
    bmp = (b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
           + struct.pack("<IiiHHIIiiII", 40, 4, 4, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels)
    with open("t.bmp", "wb") as f:
        f.write(bmp)
    book = xlwt.Workbook()
    sheet = book.add_sheet("Pic")
    sheet.write(0, 0, "pic")
    sheet.insert_bitmap("t.bmp", 2, 2)
    sheet.write(1, 0, xlwt.Formula("ROUND(PI()*100;2)"))
    sheet.write(2, 0, xlwt.Formula("DATE(2024;2;29)"), xlwt.easyxf(num_format_str="dddd, mmmm d, yyyy"))
    sheet.write(3, 0, xlwt.Formula('A1&"x"'))
    sheet.write(4, 0, xlwt.Formula("ISERROR(1/0)"))
    sheet.write(5, 0, xlwt.Formula("AVERAGE(Pic!A2:A3)"))
    sheet.write(6, 0, xlwt.Formula("$A$2*A3"))
    sheet.col(0).hidden = True
    sheet.set_show_grid(False)
    sheet.portrait = False
    sheet.header_str = b"&L&D&R&P"
    sheet.footer_str = b"&CPage &P of &N"
    book.save("xlwt_bitmap.xls")


rich()
odd_csv()
bitmap()

#!/usr/bin/python3
# Writes charts.xlsx, which LibreOffice turns into charts.xls:
#   soffice --headless --convert-to xls charts.xlsx
# Two sheets, each with a few cells and a bar chart drawn on it; the chart of the first sheet
# is not the last thing of its sheet.
import openpyxl
from openpyxl.chart import BarChart, Reference

book = openpyxl.Workbook()
data = book.active
data.title = "Data"
for row in range(1, 4):
    data.append(["item %d" % row, row * 3.5])
more = book.create_sheet("More")
more["A1"] = "second sheet"
more["B2"] = -12.25
for sheet in (data, more):
    chart = BarChart()
    chart.add_data(Reference(data, min_col=2, min_row=1, max_row=3))
    sheet.add_chart(chart, "E2")
book.save("charts.xlsx")

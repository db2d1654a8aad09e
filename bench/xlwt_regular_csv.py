#!/usr/bin/python3
"""Writes a Regular CSV as an .xls with xlwt: the cells the converter writes, typed alike.

    xlwt_regular_csv.py CSV XLS
"""
import csv
import datetime
import sys

import xlwt

NUMBER_COLUMNS = {"Row #", "Amount", "Deposit", "Withdrawal", "Price", "Quantity of Shares", "Commission",
                  "Balance"}
DATE_COLUMNS = {"Date", "Initiated", "Settle Date", "Trade Date"}


def main():
    with open(sys.argv[1], newline="", encoding="cp1252") as f:
        rows = list(csv.reader(f))
    book = xlwt.Workbook()
    sheet = book.add_sheet("Sheet1")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    header = rows[0]
    for c, title in enumerate(header):
        sheet.write(0, c, title)
    for r, row in enumerate(rows[1:], start=1):
        for c, value in enumerate(row):
            if value == "":
                continue
            title = header[c]
            if title in NUMBER_COLUMNS:
                sheet.write(r, c, float(value))
            elif title in DATE_COLUMNS:
                sheet.write(r, c, datetime.datetime.strptime(value, "%Y-%m-%d"), date_style)
            else:
                sheet.write(r, c, value)
    book.save(sys.argv[2])


if __name__ == "__main__":
    main()

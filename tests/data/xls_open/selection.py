#!/usr/bin/python3
"""Prints each sheet's selected mark (1 or 0) of an .xls, as xlrd reads them."""
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
print(" ".join(str(int(bool(book.sheet_by_index(i).sheet_selected))) for i in range(book.nsheets)))

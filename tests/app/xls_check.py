#!/usr/bin/python3
"""Checks a written .xls against the Regular CSV of the same statement.

    xls_check.py [--libreoffice] [--gnumeric] [--xlsx=XLSX] CSV XLS [CSV XLS ...]

The workbook must open in xlrd (with formatting information) and in olefile with defects
raised; its first row holds the CSV's titles; every CSV value is in its cell, numbers and
dates as typed cells (dates with a date format), texts as text; column 10 stays empty.
With the options, LibreOffice and gnumeric must convert the first workbook to CSV with the
same rows and its dates shown as dates; with --xlsx=XLSX, each must convert that .xlsx of the
same statement to exactly the CSV it made of the .xls.
Prints what differs and exits 1 on any difference.
"""
import csv
import datetime
import os
import pathlib
import signal
import subprocess
import sys
import tempfile

import olefile
import xlrd
import xlrd.formatting

NUMBER_COLUMNS = {"Row #", "Amount", "Deposit", "Withdrawal", "Price", "Quantity of Shares", "Commission",
                  "Balance"}
DATE_COLUMNS = {"Date", "Initiated", "Settle Date", "Trade Date"}
FORMULA_START = "=+-@\t\r"

problems = []


def problem(text):
    problems.append(text)


def csv_rows(path):
    with open(path, newline="", encoding="cp1252") as f:
        return list(csv.reader(f))


def expected_text(value):
    # The Regular CSV guards formula-like text with an apostrophe; the workbook holds it bare.
    if len(value) > 1 and value[0] == "'" and value[1] in FORMULA_START:
        return value[1:]
    return value


def check_cell(book, sheet, r, c, title, want):
    cell = sheet.cell(r, c)
    where = "row %d column %d (%s)" % (r + 1, c + 1, title)
    if want == "":
        if cell.ctype not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
            problem("%s: expected empty, found %r" % (where, cell.value))
        return
    if title in DATE_COLUMNS:
        if cell.ctype != xlrd.XL_CELL_DATE:
            problem("%s: expected a date cell for %r, found type %d %r" % (where, want, cell.ctype, cell.value))
            return
        fmt = book.format_map[book.xf_list[cell.xf_index].format_key]
        if fmt.type != xlrd.formatting.FDT:
            problem("%s: date shown with a format that is not a date format: %r" % (where, fmt.format_str))
        try:
            got = datetime.datetime(*xlrd.xldate_as_tuple(cell.value, book.datemode)).strftime("%Y-%m-%d")
        except ValueError:
            # Day 0, which the layouts write for a missing date, has no calendar date in xlrd.
            got = "1899-12-30" if cell.value == 0 else "serial %r" % cell.value
        if got != want:
            problem("%s: date %s, CSV %s" % (where, got, want))
        return
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        try:
            ok = abs(cell.value - float(want)) <= 1e-9 * max(1.0, abs(cell.value))
        except ValueError:
            ok = False
        if not ok:
            problem("%s: number %r, CSV %r" % (where, cell.value, want))
        return
    if title in NUMBER_COLUMNS:
        problem("%s: expected a number cell for %r, found type %d" % (where, want, cell.ctype))
        return
    # The CSV is written in a code page: characters it lacks became "?".
    if cell.ctype != xlrd.XL_CELL_TEXT or cell.value.encode("cp1252", "replace").decode("cp1252") != expected_text(want):
        problem("%s: expected text %r, found type %d %r" % (where, expected_text(want), cell.ctype, cell.value))


def check_xlrd(csv_path, xls_path):
    rows = csv_rows(csv_path)
    book = xlrd.open_workbook(xls_path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    if sheet.nrows != len(rows):
        problem("%d rows in the workbook, %d in the CSV" % (sheet.nrows, len(rows)))
    header = rows[0]
    if [sheet.cell_value(0, c) for c in range(len(header))] != header:
        problem("header differs: %r" % sheet.row_values(0))
    for r in range(1, min(sheet.nrows, len(rows))):
        if sheet.row_len(r) > 9 and sheet.cell(r, 9).ctype not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
            problem("row %d: column 10 holds %r" % (r + 1, sheet.cell_value(r, 9)))
        for c, want in enumerate(rows[r]):
            if c < sheet.row_len(r):
                check_cell(book, sheet, r, c, header[c], want)
            elif want != "":
                problem("row %d column %d: missing %r" % (r + 1, c + 1, want))


def check_container(xls_path):
    ole = olefile.OleFileIO(xls_path, raise_defects=olefile.DEFECT_INCORRECT)
    if not ole.exists("Workbook"):
        problem("no Workbook stream")
    saved = ole.get_metadata().last_saved_time
    if saved is None or abs((datetime.datetime.utcnow() - saved).total_seconds()) > 3600:
        problem("last-saved time %r is not the time of saving" % saved)
    ole.close()


def converted_rows(command, out_path):
    # LibreOffice runs as a chain of processes: one that hangs is ended with the others.
    with subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          start_new_session=True) as process:
        try:
            status = process.wait(timeout=120)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            raise
    if status != 0:
        raise subprocess.CalledProcessError(status, command)
    with open(out_path, newline="", encoding="utf-8", errors="replace") as f:
        return list(csv.reader(f))


def check_converter(name, rows, csv_path):
    want = csv_rows(csv_path)
    if len(rows) != len(want) or (rows and rows[0][:len(want[0])] != want[0]):
        problem("%s: %d rows, header %r" % (name, len(rows), rows[0] if rows else None))
        return
    for r in range(1, len(rows)):
        shown = rows[r][1]
        if want[r][1] and not any(c in shown for c in "/-."):
            problem("%s: row %d shows the date as %r" % (name, r + 1, shown))


def same_rows(name, xls_rows, xlsx_rows):
    if xls_rows != xlsx_rows:
        differing = [r + 1 for r in range(max(len(xls_rows), len(xlsx_rows)))
                     if r >= len(xls_rows) or r >= len(xlsx_rows) or xls_rows[r] != xlsx_rows[r]]
        problem("%s: the .xlsx gives other rows than the .xls (rows %s)" % (name, differing[:10]))


def main():
    options = [a for a in sys.argv[1:] if a.startswith("--")]
    xlsx_path = next((a[len("--xlsx="):] for a in options if a.startswith("--xlsx=")), None)
    files = [a for a in sys.argv[1:] if not a.startswith("--")]
    pairs = list(zip(files[0::2], files[1::2]))
    for csv_path, xls_path in pairs:
        before = len(problems)
        check_xlrd(csv_path, xls_path)
        check_container(xls_path)
        problems[before:] = [xls_path + ": " + p for p in problems[before:]]
    csv_path, xls_path = pairs[0]
    with tempfile.TemporaryDirectory() as tmp:
        if "--libreoffice" in options:
            # A file URL: a blank or a letter beyond ASCII written as it is makes LibreOffice hang.
            profile = "-env:UserInstallation=" + pathlib.Path(tmp, "profile").as_uri()
            out = os.path.join(tmp, os.path.splitext(os.path.basename(xls_path))[0] + ".csv")
            rows = converted_rows(["soffice", profile, "--headless", "--convert-to", "csv", "--outdir", tmp, xls_path], out)
            check_converter("LibreOffice", rows, csv_path)
            if xlsx_path:
                out = os.path.join(tmp, os.path.splitext(os.path.basename(xlsx_path))[0] + ".csv")
                same_rows("LibreOffice", rows, converted_rows(
                    ["soffice", profile, "--headless", "--convert-to", "csv", "--outdir", tmp, xlsx_path], out))
        if "--gnumeric" in options:
            out = os.path.join(tmp, "gnumeric.csv")
            rows = converted_rows(["ssconvert", xls_path, out], out)
            check_converter("gnumeric", rows, csv_path)
            if xlsx_path:
                out = os.path.join(tmp, "gnumeric-xlsx.csv")
                same_rows("gnumeric", rows, converted_rows(["ssconvert", xlsx_path, out], out))
    for p in problems[:40]:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

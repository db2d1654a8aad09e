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

# formula_records.bin: a bare workbook stream (no compound file) whose sheet holds formulas with
# the records that follow them (SHRFMLA, ARRAY, STRING), a seed for the loader's fuzz target.
import struct

def record(rid, body):
    return struct.pack("<HH", rid, len(body)) + body

def bof(kind):
    return record(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0x1FAA, 0x07CD, 0xC9, 0x0406))

def formula(row, col, result, tokens):
    return record(0x0006, struct.pack("<HHH", row, col, 15) + result + struct.pack("<HIH", 0, 0, len(tokens)) + tokens)

one = b"\x1e\x01\x00"
text = b"\x00\x00\x00\x00\x00\x00\xff\xff"
number = struct.pack("<d", 2.5)
boolean = b"\x01\x00\x01\x00\x00\x00\xff\xff"
stream = bof(0x0005)
stream += record(0x0085, struct.pack("<IBBB", 0, 0, 0, 1) + b"\x00S")
stream += record(0x000A, b"")
stream += bof(0x0010)
stream += record(0x0200, struct.pack("<IIHHH", 0, 3, 0, 3, 0))
stream += formula(0, 0, number, one)
stream += record(0x04BC, struct.pack("<HHBBBBH", 0, 1, 0, 1, 0, 2, len(one)) + one)
stream += formula(0, 1, text, one)
stream += record(0x0207, b"\x03\x00\x00abc")
stream += formula(1, 0, boolean, one)
stream += record(0x0221, struct.pack("<HHBBHIH", 1, 1, 0, 0, 0, 0, len(one)) + one)
stream += record(0x00D6, struct.pack("<HHHHB", 2, 0, 15, 3, 0) + b"Abc" + struct.pack("<HHHHH", 2, 1, 5, 2, 6))
stream += record(0x023E, bytes(18))
stream += record(0x000A, b"")
with open("formula_records.bin", "wb") as f:
    f.write(stream)

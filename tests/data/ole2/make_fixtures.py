#!/usr/bin/python3
"""Writes the compound-file fixtures of the OLE2 and property-set tests.

  small.xls     python3-xlwt: one sheet, a few cells (a 4,096-byte Workbook stream, no mini stream).
  medium.xls    python3-xlwt: 3,000 number cells (a Workbook stream of some 40 KB).
  props.xls     the shape of the template container: the Workbook stream of small.xls, and in the
                mini stream a 168-byte SummaryInformation (code page, application name, created and
                last-saved FILETIMEs, security), a DocumentSummaryInformation of nine properties and
                a CompObj stream. xlwt writes no property sets, so this file is laid out here by hand.

Run from this folder: /usr/bin/python3 make_fixtures.py. Every file is checked with olefile.
"""
import datetime
import struct

import olefile
import xlwt

SECTOR = 512
MINI = 64
FREESECT, ENDOFCHAIN, FATSECT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD


def xlwt_book(path, cells):
    wb = xlwt.Workbook()
    ws = wb.add_sheet('Sheet1')
    ws.write(0, 0, 'Date')
    ws.write(0, 1, 'Amount')
    for i in range(cells):
        ws.write(1 + i // 10, i % 10, i * 1.5)
    wb.save(path)


def filetime(y, mo, d, h, mi, s):
    t = datetime.datetime(y, mo, d, h, mi, s) - datetime.datetime(1601, 1, 1)
    return (t.days * 86400 + t.seconds) * 10000000


def prop_stream(fmtid, props):
    """props: list of (id, value bytes including the type); values are stored in list order."""
    values = b''
    pairs = []
    head = 8 + 8 * len(props)
    for pid, value in props:
        pairs.append((pid, head + len(values)))
        values += value + b'\0' * (-len(value) % 4)
    section = struct.pack('<II', head + len(values), len(props))
    section += b''.join(struct.pack('<II', p, o) for p, o in pairs) + values
    header = b'\xfe\xff\x00\x00' + struct.pack('<I', 0x00020005) + b'\0' * 16 + struct.pack('<I', 1)
    return header + fmtid + struct.pack('<I', 48) + section


def lpstr(text):
    raw = text.encode('cp1252') + b'\0'
    return struct.pack('<II', 0x1E, len(raw)) + raw


FMTID_SI = bytes.fromhex('e0859ff2f94f6810ab9108002b27b3d9')
FMTID_DSI = bytes.fromhex('02d5cdd59c2e1b10939708002b2cf9ae')

SUMMARY = prop_stream(FMTID_SI, [
    (1, struct.pack('<Ih', 2, 1252)),
    (18, lpstr('Spreadsheet Applicatio')),  # 23 bytes with the terminator: the times land at 140, 152
    (12, struct.pack('<IQ', 0x40, filetime(2004, 5, 16, 18, 44, 46))),
    (13, struct.pack('<IQ', 0x40, filetime(2004, 5, 16, 18, 45, 50))),
    (19, struct.pack('<Ii', 3, 0)),
])
assert len(SUMMARY) == 168, len(SUMMARY)

DOC_SUMMARY = prop_stream(FMTID_DSI, [
    (1, struct.pack('<Ih', 2, 1252)),
    (15, struct.pack('<II', 0x1E, 1) + b'\0'),
    (23, struct.pack('<Ii', 3, 0x000B0000)),
    (11, struct.pack('<Ih', 0x0B, 0)),
    (16, struct.pack('<Ih', 0x0B, 0)),
    (19, struct.pack('<Ih', 0x0B, 0)),
    (22, struct.pack('<Ih', 0x0B, 0)),
    (12, struct.pack('<II', 0x100C, 2) + lpstr('Worksheets') + b'\0\0' + struct.pack('<Ii', 3, 1)),
    (13, struct.pack('<II', 0x101E, 1) + struct.pack('<I', 7) + b'Sheet1\0'),
])

COMPOBJ = bytes(range(0x30, 0x30 + 106))


def dir_entry(name, kind, colour, left, right, child, start, size):
    raw = name.encode('utf-16-le') + b'\0\0' if name else b''
    return struct.pack('<64sHBBiii16sIQQII', raw, len(raw), kind, colour, left, right, child,
                       b'\0' * 16, 0, 0, 0, start, size) + b'\0' * 4


def props_file(path, workbook):
    # Mini stream: SummaryInformation, DocumentSummaryInformation, CompObj, each from a new mini sector.
    mini, minifat = b'', []
    starts = []
    for data in (SUMMARY, DOC_SUMMARY, COMPOBJ):
        starts.append(len(mini) // MINI)
        n = (len(data) + MINI - 1) // MINI
        minifat += [len(minifat) + i + 1 for i in range(n - 1)] + [ENDOFCHAIN]
        mini += data + b'\0' * (n * MINI - len(data))
    mini_sectors = (len(mini) + SECTOR - 1) // SECTOR
    mini_padded = mini + b'\0' * (mini_sectors * SECTOR - len(mini))
    dir_first = mini_sectors
    minifat_sector = dir_first + 2
    wb_first = minifat_sector + 1
    wb_sectors = (len(workbook) + SECTOR - 1) // SECTOR
    fat_sector = wb_first + wb_sectors
    # Children of the root, a red-black tree by (length, upper-cased name): CompObj < Workbook < SI < DSI.
    entries = [
        dir_entry('Root Entry', 5, 1, -1, -1, 2, 0, len(mini)),
        dir_entry('Workbook', 2, 1, 4, -1, -1, wb_first, len(workbook)),
        dir_entry('\x05SummaryInformation', 2, 1, 1, 3, -1, starts[0], len(SUMMARY)),
        dir_entry('\x05DocumentSummaryInformation', 2, 1, -1, -1, -1, starts[1], len(DOC_SUMMARY)),
        dir_entry('\x01CompObj', 2, 0, -1, -1, -1, starts[2], len(COMPOBJ)),
    ]
    entries += [dir_entry('', 0, 0, -1, -1, -1, 0, 0)] * (8 - len(entries))
    fat = [i + 1 for i in range(mini_sectors - 1)] + [ENDOFCHAIN]
    fat += [dir_first + 1, ENDOFCHAIN, ENDOFCHAIN]
    fat += [wb_first + i + 1 for i in range(wb_sectors - 1)] + [ENDOFCHAIN, FATSECT]
    assert len(fat) <= 128
    fat += [FREESECT] * (128 - len(fat))
    header = b'\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1' + b'\0' * 16 + struct.pack(
        '<HHHHH6sIIIIIIIII', 0x3E, 3, 0xFFFE, 9, 6, b'\0' * 6, 0, 1, dir_first, 0, 4096,
        minifat_sector, 1, ENDOFCHAIN, 0)
    header += struct.pack('<I', fat_sector) + struct.pack('<I', FREESECT) * 108
    body = mini_padded + b''.join(entries)
    body += b''.join(struct.pack('<I', v) for v in minifat) + b'\xff' * (SECTOR - 4 * len(minifat))
    body += workbook + b'\0' * (wb_sectors * SECTOR - len(workbook))
    body += b''.join(struct.pack('<I', v) for v in fat)
    with open(path, 'wb') as f:
        f.write(header + body)


def check(path):
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    assert not ole.parsing_issues, ole.parsing_issues
    return ole


xlwt_book('small.xls', 8)
xlwt_book('medium.xls', 3000)
wb = check('small.xls').openstream('Workbook').read()
props_file('props.xls', wb)
ole = check('props.xls')
si = ole.getproperties('\x05SummaryInformation', convert_time=True)
assert si[12] == datetime.datetime(2004, 5, 16, 18, 44, 46), si
assert ole.openstream('\x05SummaryInformation').read() == SUMMARY
assert ole.openstream('\x01CompObj').read() == COMPOBJ
check('medium.xls')

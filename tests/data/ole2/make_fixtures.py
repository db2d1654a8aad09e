#!/usr/bin/python3
"""Writes the compound-file fixtures of the OLE2 and property-set tests.

  small.xls     python3-xlwt: one sheet, a few cells (a 4,096-byte Workbook stream, no mini stream).
  medium.xls    python3-xlwt: 3,000 number cells (a Workbook stream of some 40 KB).
  storage.xls   a storage "_VBA_PROJECT_CUR" with a stream and a storage "VBA" holding a small
                and a large stream, beside the Workbook stream of small.xls.
  miniparts.xls three 4,000-byte streams in the mini stream, whose mini FAT takes two sectors,
                beside the Workbook stream of small.xls.
  embedded.xls  the Workbook stream of small.xls beside a storage "MBD0001" (an embedded object)
                that holds a 128-byte "Workbook" of its own, listed first in the directory.
  summary.bin, docsummary.bin   the two property sets of props.xls on their own (fuzz seeds).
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


def container(path, entries):
    """entries: (name, type, colour, left, right, child, data) in directory order, the root first.
    Layout: mini stream, directory, mini FAT, large streams, one FAT sector."""
    mini, minifat, starts = b'', [], {}
    for i, (_, kind, _, _, _, _, data) in enumerate(entries):
        if kind == 2 and len(data) < 4096:
            starts[i] = len(mini) // MINI
            n = (len(data) + MINI - 1) // MINI
            minifat += [len(minifat) + k + 1 for k in range(n - 1)] + [ENDOFCHAIN]
            mini += data + b'\0' * (n * MINI - len(data))
    mini_sectors = (len(mini) + SECTOR - 1) // SECTOR
    dir_sectors = (len(entries) + 3) // 4
    dir_first = mini_sectors
    minifat_sector = dir_first + dir_sectors
    minifat_sectors = max(1, (len(minifat) + 127) // 128)
    fat = [i + 1 for i in range(mini_sectors - 1)] + [ENDOFCHAIN] * (mini_sectors > 0)
    fat += [dir_first + i + 1 for i in range(dir_sectors - 1)] + [ENDOFCHAIN]
    fat += [minifat_sector + i + 1 for i in range(minifat_sectors - 1)] + [ENDOFCHAIN]
    large = b''
    for i, (_, kind, _, _, _, _, data) in enumerate(entries):
        if kind == 2 and len(data) >= 4096:
            starts[i] = len(fat)
            n = (len(data) + SECTOR - 1) // SECTOR
            fat += [len(fat) + k + 1 for k in range(n - 1)] + [ENDOFCHAIN]
            large += data + b'\0' * (n * SECTOR - len(data))
    fat_sector = len(fat)
    fat += [FATSECT]
    assert len(fat) <= 128
    fat += [FREESECT] * (128 - len(fat))
    raw = b''
    for i, (name, kind, colour, left, right, child, data) in enumerate(entries):
        if kind == 5:
            raw += dir_entry(name, kind, colour, left, right, child, 0 if mini else ENDOFCHAIN, len(mini))
        else:
            raw += dir_entry(name, kind, colour, left, right, child, starts.get(i, 0), len(data))
    raw += dir_entry('', 0, 0, -1, -1, -1, 0, 0) * (4 * dir_sectors - len(entries))
    header = b'\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1' + b'\0' * 16 + struct.pack(
        '<HHHHH6sIIIIIIIII', 0x3E, 3, 0xFFFE, 9, 6, b'\0' * 6, 0, 1, dir_first, 0, 4096,
        minifat_sector, minifat_sectors, ENDOFCHAIN, 0)
    header += struct.pack('<I', fat_sector) + struct.pack('<I', FREESECT) * 108
    body = mini + b'\0' * (mini_sectors * SECTOR - len(mini)) + raw
    body += b''.join(struct.pack('<I', v) for v in minifat) + b'\xff' * (minifat_sectors * SECTOR - 4 * len(minifat))
    body += large + b''.join(struct.pack('<I', v) for v in fat)
    with open(path, 'wb') as f:
        f.write(header + body)


def props_file(path, workbook):
    # Children of the root, a red-black tree by (length, upper-cased name): CompObj < Workbook < SI < DSI.
    empty = ('', 0, 0, -1, -1, -1, b'')
    container(path, [
        ('Root Entry', 5, 1, -1, -1, 2, b''),
        ('Workbook', 2, 1, 4, -1, -1, workbook),
        ('\x05SummaryInformation', 2, 1, 1, 3, -1, SUMMARY),
        ('\x05DocumentSummaryInformation', 2, 1, -1, -1, -1, DOC_SUMMARY),
        ('\x01CompObj', 2, 0, -1, -1, -1, COMPOBJ),
        empty, empty, empty])


def storage_file(path, workbook):
    # Root: Workbook < _VBA_PROJECT_CUR; that storage: VBA < PROJECT; VBA: dir < Module1.
    container(path, [
        ('Root Entry', 5, 1, -1, -1, 1, b''),
        ('Workbook', 2, 1, -1, 2, -1, workbook),
        ('_VBA_PROJECT_CUR', 1, 0, -1, -1, 3, b''),
        ('PROJECT', 2, 1, 4, -1, -1, bytes(range(256)) + bytes(44)),
        ('VBA', 1, 0, -1, -1, 6, b''),
        ('dir', 2, 0, -1, -1, -1, b'd' * 100),
        ('Module1', 2, 1, 5, -1, -1, bytes((i * 13) & 0xFF for i in range(5000))),
    ])


def embedded_file(path, workbook):
    # An embedded object's storage, listed before the root's Workbook, holds a Workbook of its own.
    container(path, [
        ('Root Entry', 5, 1, -1, -1, 3, b''),
        ('MBD0001', 1, 0, -1, -1, 2, b''),
        ('Workbook', 2, 1, -1, -1, -1, b'embedded' * 16),
        ('Workbook', 2, 1, 1, -1, -1, workbook),
    ])


def mini_parts_file(path, workbook):
    # Three 4,000-byte streams fill 188 mini sectors, so the mini FAT takes two sectors.
    # Part1 < Part2 < Part3 < Workbook, Part2 at the top.
    container(path, [
        ('Root Entry', 5, 1, -1, -1, 2, b''),
        ('Part1', 2, 1, -1, -1, -1, mini_part(1)),
        ('Part2', 2, 1, 1, 3, -1, mini_part(2)),
        ('Part3', 2, 1, -1, 4, -1, mini_part(3)),
        ('Workbook', 2, 0, -1, -1, -1, workbook),
    ])


def mini_part(k):
    return bytes((i * k * 7 + k) & 0xFF for i in range(4000))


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
storage_file('storage.xls', wb)
check('storage.xls')
embedded_file('embedded.xls', wb)
check('embedded.xls')
mini_parts_file('miniparts.xls', wb)
ole = check('miniparts.xls')
assert all(ole.openstream('Part%d' % k).read() == mini_part(k) for k in (1, 2, 3))
for name, data in (('summary.bin', SUMMARY), ('docsummary.bin', DOC_SUMMARY)):
    with open(name, 'wb') as f:
        f.write(data)

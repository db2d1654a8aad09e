#!/usr/bin/env python3
"""Checks the generated built-in template with independent readers: unzip, zipfile, olefile, xlrd.

The expected bytes here are encoded anew from the format's tables, not taken from the generator.
Usage: template_test.py TEMPLATE_FOLDER (holding EmptyFiles.zip and the two workbooks).
tests/data/template holds the two members as fixtures and fuzz seeds: after a deliberate change
to the generator, copy the new members there.
"""
import datetime
import io
import os
import struct
import subprocess
import sys
import unittest
import zipfile
import zlib

import olefile
import xlrd

FOLDER = None
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "template")
FREE, END, FATSECT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
WORKBOOK_CLSID = "00020820-0000-0000-C000-000000000046"


def u16(*values):
    return struct.pack("<%dH" % len(values), *values)


def u32(*values):
    return struct.pack("<%dI" % len(values), *values)


def rec(rid, data=b""):
    return u16(rid, len(data)) + data


def str16(text):  # 16-bit length, option 1, UTF-16
    return u16(len(text)) + b"\x01" + text.encode("utf-16-le")


def bof(kind):
    return rec(0x0809, u16(0x0600, kind, 7422, 1997) + u32(0x40C1, 0x0106))


FORMATS = [  # (number, text)
    (5, '#,##0\\ "€";\\-#,##0\\ "€"'),
    (6, '#,##0\\ "€";[Red]\\-#,##0\\ "€"'),
    (7, '#,##0.00\\ "€";\\-#,##0.00\\ "€"'),
    (8, '#,##0.00\\ "€";[Red]\\-#,##0.00\\ "€"'),
    (42, '_-* #,##0\\ "€"_-;\\-* #,##0\\ "€"_-;_-* "-"\\ "€"_-;_-@_-'),
    (41, '_-* #,##0\\ _€_-;\\-* #,##0\\ _€_-;_-* "-"\\ _€_-;_-@_-'),
    (44, '_-* #,##0.00\\ "€"_-;\\-* #,##0.00\\ "€"_-;_-* "-"??\\ "€"_-;_-@_-'),
    (43, '_-* #,##0.00\\ _€_-;\\-* #,##0.00\\ _€_-;_-* "-"??\\ _€_-;_-@_-'),
]

# Cell formats: (parent or None for a style, font, number format, attribute flags).
XFS = ([(None, 0, 0, 0x00)] + [(None, 1, 0, 0xF4)] * 2 + [(None, 2, 0, 0xF4)] * 2 + [(None, 0, 0, 0xF4)] * 10
       + [(0, 0, 0, 0x00), (None, 1, 43, 0xF8), (None, 1, 41, 0xF8), (None, 1, 44, 0xF8), (None, 1, 42, 0xF8),
          (None, 1, 9, 0xF8)])


def xf(parent, font, fmt, flags):
    kind = 0xFFF5 if parent is None else 0x0001 | (parent << 4)
    return rec(0x00E0, u16(font, fmt, kind) + bytes([0x20, 0, 0, flags]) + u32(0, 0) + u16(0x20C0))


def expected_records():
    """The Workbook stream's records, encoded from the layout table; 2,021 bytes."""
    globals_ = [bof(0x0005), rec(0x00E1, u16(1200)), rec(0x00C1, u16(0)), rec(0x00E2)]
    globals_.append(None)  # WRITEACCESS: the 6-character name is the generator's choice
    globals_ += [rec(0x0042, u16(1200)), rec(0x0161, u16(0)), rec(0x01C0), rec(0x013D, u16(1)), rec(0x009C, u16(14))]
    globals_ += [rec(r, u16(0)) for r in (0x0019, 0x0012, 0x0013, 0x01AF, 0x01BC)]
    globals_.append(rec(0x003D, u16(480, 135, 19980, 12660, 0x0038, 0, 0, 1, 600)))
    globals_ += [rec(0x0040, u16(0)), rec(0x008D, u16(0)), rec(0x0022, u16(0)), rec(0x000E, u16(1)),
                 rec(0x01B7, u16(0)), rec(0x00DA, u16(0))]
    font = rec(0x0031, u16(200, 0, 0x7FFF, 400, 0) + bytes(4) + b"\x05\x01" + "Arial".encode("utf-16-le"))
    globals_ += [font] * 4
    globals_ += [rec(0x041E, u16(n) + str16(t)) for n, t in FORMATS]
    globals_ += [xf(*x) for x in XFS]
    globals_ += [rec(0x0293, u16(0x8000 | x) + bytes([b, 255])) for b, x in ((3, 16), (6, 17), (4, 18), (7, 19),
                                                                            (0, 0), (5, 20))]
    globals_ += [rec(0x0160, u16(0)), rec(0x0085, u32(1758) + b"\x00\x00\x06\x00Sheet1"),
                 rec(0x008C, u16(34, 34)), rec(0x01C1, u16(0x01C1, 0) + u32(92512)), rec(0x00FC, u32(0, 0)),
                 rec(0x00FF, u16(8)), rec(0x000A)]
    sheet = [bof(0x0010), rec(0x020B, u32(0, 0, 0, 1942)), rec(0x000D, u16(1)), rec(0x000C, u16(100)),
             rec(0x000F, u16(1)), rec(0x0011, u16(0)), rec(0x0010, struct.pack("<d", 0.001)), rec(0x005F, u16(1)),
             rec(0x002A, u16(0)), rec(0x002B, u16(0)), rec(0x0082, u16(1)), rec(0x0080, bytes(8)),
             rec(0x0225, u16(0, 255)), rec(0x0081, u16(0x04C1)), rec(0x0014), rec(0x0015),
             rec(0x0083, u16(0)), rec(0x0084, u16(0)),
             rec(0x00A1, u16(0, 255, 1, 1, 1, 0x0004, 0, 0) + struct.pack("<dd", 0.0, 0.0) + u16(0)),
             rec(0x0055, u16(10)), rec(0x0200, bytes(14)), rec(0x023E, u16(0x06B6, 0, 0, 64, 0, 0, 0) + u32(0)),
             rec(0x001D, b"\x03" + u16(0, 0, 0, 1, 0, 0) + b"\x00\x00"), rec(0x00EF, u16(0, 0x0037, 0)),
             rec(0x000A)]
    return globals_, sheet


def filetime(dt):
    return int((dt - datetime.datetime(1601, 1, 1)).total_seconds()) * 10**7


class TemplateTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(FOLDER + "/EmptyFiles.zip", "rb") as f:
            cls.archive = f.read()
        with zipfile.ZipFile(io.BytesIO(cls.archive)) as z:
            cls.members = {i.filename: z.read(i) for i in z.infolist()}
            cls.infos = z.infolist()

    def ole(self, name):
        return olefile.OleFileIO(self.members[name], raise_defects=olefile.DEFECT_INCORRECT)

    def test_archive_passes_unzip_and_zipfile(self):
        run = subprocess.run(["unzip", "-t", FOLDER + "/EmptyFiles.zip"], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("No errors detected", run.stdout)
        with zipfile.ZipFile(io.BytesIO(self.archive)) as z:
            self.assertIsNone(z.testzip())
            self.assertEqual(z.comment, b"")
        self.assertEqual([i.filename for i in self.infos], ["EmptyWorkbook.xls", "EmptyWorkbook2007.xls"])
        for info, size in zip(self.infos, (14848, 15872)):
            with self.subTest(info.filename):
                self.assertEqual((info.compress_type, info.flag_bits, info.create_system), (8, 0, 0))
                self.assertEqual((info.create_version, info.extract_version), (20, 20))
                self.assertEqual(info.date_time, (1980, 1, 1, 0, 0, 0))
                self.assertEqual(len(info.extra), 36)
                self.assertEqual(info.extra[:8], u16(0x000A, 32) + u32(0))  # NTFS time stamps
                self.assertEqual(info.file_size, size)
                data = self.members[info.filename]
                self.assertEqual(zlib.crc32(data), info.CRC)
                with open(FOLDER + "/" + info.filename, "rb") as f:
                    self.assertEqual(f.read(), data)

    def test_members_match_the_fixtures(self):
        for name, data in self.members.items():
            with self.subTest(name), open(os.path.join(FIXTURES, name), "rb") as f:
                self.assertEqual(data, f.read())

    def check_layout(self, ole, header, fat, minifat, entries):
        self.assertEqual((ole.minor_version, ole.dll_version, ole.sector_size, ole.mini_sector_size,
                          ole.num_dir_sectors, ole.num_fat_sectors, ole.first_dir_sector, ole.transaction_signature_number,
                          ole.mini_stream_cutoff_size, ole.first_mini_fat_sector, ole.num_mini_fat_sectors,
                          ole.first_difat_sector, ole.num_difat_sectors), header)
        self.assertEqual(list(ole.fat[:len(fat)]), fat)
        self.assertTrue(all(s == FREE for s in ole.fat[len(fat):]))
        ole.loadminifat()
        self.assertEqual(list(ole.minifat[:len(minifat)]), minifat)
        got = [(e.name, e.entry_type, e.color, e.sid_left, e.sid_right, e.sid_child, e.isectStart, e.size)
               for e in ole.direntries if e is not None]
        self.assertEqual(got, entries)
        self.assertEqual(ole.root.clsid, WORKBOOK_CLSID)
        others = [e for e in ole.direntries[1:] if e is not None]
        self.assertTrue(all(e.clsid == "" and e.createTime == 0 and e.modifyTime == 0 for e in others))
        self.assertEqual(ole.root.createTime, 0)

    def test_empty_workbook_container(self):
        ole = self.ole("EmptyWorkbook.xls")
        fat = list(range(1, 8)) + [END] + [FREE] * 8 + list(range(17, 24)) + [END, FATSECT, END, END, END]
        N = 0xFFFFFFFF
        entries = [("Root Entry", 5, 1, N, N, 2, 27, 192), ("Workbook", 2, 1, N, N, N, 0, 4096),
                   ("\x05SummaryInformation", 2, 1, 1, 3, N, 0, 168),
                   ("\x05DocumentSummaryInformation", 2, 1, N, N, N, 16, 4096)]
        self.check_layout(ole, (0x3E, 3, 512, 64, 0, 1, 25, 0, 4096, 26, 1, END, 0), fat, [1, 2, END], entries)
        self.assertEqual(self.members["EmptyWorkbook.xls"][76:512], u32(24, *[FREE] * 108))  # DIFAT slots
        self.assertEqual(ole.root.modifyTime, 130145721210850000)

    def test_empty_workbook_2007_container(self):
        ole = self.ole("EmptyWorkbook2007.xls")
        fat = [FATSECT, 28] + list(range(3, 26)) + [END, END, 29, END, END]
        N = 0xFFFFFFFF
        entries = [("Root Entry", 5, 0, N, N, 2, 27, 640), ("Workbook", 2, 1, 4, N, N, 2, 12169),
                   ("\x05SummaryInformation", 2, 1, 1, 3, N, 0, 200),
                   ("\x05DocumentSummaryInformation", 2, 1, N, N, N, 4, 224),
                   ("\x01CompObj", 2, 0, N, N, N, 8, 114)]
        self.check_layout(ole, (0x3E, 3, 512, 64, 0, 1, 1, 0, 4096, 26, 1, END, 0), fat,
                          [1, 2, 3, END, 5, 6, 7, END, 9, END], entries)
        self.assertEqual(self.members["EmptyWorkbook2007.xls"][76:512], u32(0, *[FREE] * 108))
        self.assertEqual(ole.root.modifyTime, 131093452867330000)
        self.assertEqual(len(ole.direntries), 8)  # three unused entries fill the second directory sector

    def test_workbook_stream_records(self):
        globals_, sheet = expected_records()
        for name, size in (("EmptyWorkbook.xls", 4096), ("EmptyWorkbook2007.xls", 12169)):
            with self.subTest(name):
                stream = self.ole(name).openstream("Workbook").read()
                self.assertEqual(len(stream), size)
                access = stream[36:152]
                self.assertEqual(access[:7], u16(0x005C, 112, 6) + b"\x00")
                self.assertTrue(access[7:13].isascii() and access[7:13].isalnum(), access[7:13])
                self.assertEqual(access[13:], b" " * 103)
                globals_[4] = access
                expected = b"".join(globals_) + b"".join(sheet)
                self.assertEqual(len(b"".join(globals_)), 1758)  # BOUNDSHEET's stored position
                self.assertEqual(len(expected), 2021)
                self.assertEqual(stream[:2021], expected)
                self.assertEqual(stream[2021:], bytes(size - 2021))

    def test_xlrd_sees_one_empty_sheet(self):
        for name in ("EmptyWorkbook.xls", "EmptyWorkbook2007.xls"):
            with self.subTest(name):
                book = xlrd.open_workbook(file_contents=self.members[name], formatting_info=True)
                self.assertEqual(book.sheet_names(), ["Sheet1"])
                sheet = book.sheet_by_index(0)
                self.assertEqual((sheet.nrows, sheet.ncols), (0, 0))
                self.assertEqual(book.datemode, 0)
                self.assertEqual([(f.name, f.height) for f in book.font_list], [("Arial", 200)] * 4)
                self.assertEqual(len(book.xf_list), 21)
                self.assertEqual({n: book.format_map[n].format_str for n, _ in FORMATS}, dict(FORMATS))

    def test_summary_information(self):
        t = datetime.datetime
        cases = [  # member, stream size, properties as olefile reads them
            ("EmptyWorkbook.xls", 168, {1: 1252, 18: b"Microsoft Excel", 12: t(2004, 5, 16, 18, 44, 46),
                                        13: t(2004, 5, 16, 18, 45, 50), 19: 0}),
            ("EmptyWorkbook2007.xls", 200, {1: 1252, 4: b"", 8: b"", 18: b"Microsoft Excel",
                                            12: t(2016, 6, 2, 12, 47, 40, 608000), 13: t(2016, 6, 2, 12, 48, 6),
                                            19: 0}),
        ]
        for name, size, props in cases:
            with self.subTest(name):
                ole = self.ole(name)
                self.assertEqual(ole.get_size("\x05SummaryInformation"), size)
                got = ole.getproperties("\x05SummaryInformation", convert_time=True)
                self.assertEqual(got, props)
                self.assertEqual(list(got), list(props))  # stored order
        raw = self.ole("EmptyWorkbook.xls").openstream("\x05SummaryInformation").read()
        self.assertEqual(struct.unpack_from("<Q", raw, 140)[0], filetime(t(2004, 5, 16, 18, 44, 46)))
        self.assertEqual(struct.unpack_from("<Q", raw, 152)[0], filetime(t(2004, 5, 16, 18, 45, 50)))

    def test_document_summary_information(self):
        cases = [  # member, stream size, set size, app version, company?, titles offset, heading name
            ("EmptyWorkbook.xls", 4096, 248, 0x00090EED, True, 140, "Hojas de cálculo"),
            ("EmptyWorkbook2007.xls", 224, 224, 0x000C0000, False, 120, "Worksheets"),
        ]
        for name, size, used, version, company, titles, heading in cases:
            with self.subTest(name):
                raw = self.ole(name).openstream("\x05DocumentSummaryInformation").read()
                self.assertEqual(len(raw), size)
                self.assertEqual(raw[used:], bytes(size - used))
                self.assertEqual(raw[:4] + raw[24:28], u16(0xFFFE, 0) + u32(1))
                self.assertEqual(u32(*struct.unpack_from("<I", raw, 44)), u32(48))
                self.assertEqual(struct.unpack_from("<I", raw, 48)[0], used - 48)
                got = self.ole(name).getproperties("\x05DocumentSummaryInformation")
                expected = {1: 1252, 23: version, 11: False, 16: False, 19: False, 22: False, 13: None, 12: None}
                if company:
                    expected[15] = b""
                self.assertEqual(got, expected)
                section = raw[48:]
                vectors = (u32(0x101E, 1, 7) + b"Sheet1\x00" + u32(0x100C, 2, 0x1E, len(heading) + 1)
                           + heading.encode("cp1252") + b"\x00" + u32(3, 1))
                self.assertEqual(section[titles:titles + len(vectors)], vectors)  # no padding between them

    def test_compobj(self):
        raw = self.ole("EmptyWorkbook2007.xls").openstream("\x01CompObj").read()
        clsid = u32(0x00020820) + u16(0, 0) + bytes([0xC0, 0, 0, 0, 0, 0, 0, 0x46])

        def lpstr(text):
            return u32(len(text) + 1) + text.encode("ascii") + b"\x00"

        expected = (u32(0xFFFE0001, 0x0A03, 0xFFFFFFFF) + clsid + lpstr("Microsoft Office Excel 2003 Worksheet")
                    + lpstr("Biff8") + lpstr("Excel.Sheet.8") + u32(0x71B239F4, 0, 0, 0))
        self.assertEqual(raw, expected)
        self.assertEqual(len(raw), 114)


if __name__ == "__main__":
    FOLDER = sys.argv.pop(1)
    unittest.main()

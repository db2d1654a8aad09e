#!/usr/bin/python3
"""Writes the XF, FORMAT and STYLE records of the built-in template as the template stores them
(xf_template.bin, xf_formats.bin, xf_styles.bin) and prints XF checksums computed from the
[MS-OSHARED] CRC description, independently of the engine. Run from this folder."""
import struct

def record(rid, body):
    return struct.pack('<HH', rid, len(body)) + body

def xf(font, fmt, style, flags):
    word4 = 0xFFF5 if style else 0x0001
    return struct.pack('<HHHBBBB', font, fmt, word4, 0x20, 0, 0, flags) + bytes(8) + struct.pack('<H', 0x20C0)

# (font, number format, style?, attribute flags) for BIFF8 XF 0-20.
TEMPLATE = ([(0, 0, True, 0x00)] + [(1, 0, True, 0xF4)] * 2 + [(2, 0, True, 0xF4)] * 2 +
            [(0, 0, True, 0xF4)] * 10 + [(0, 0, False, 0x00)] +
            [(1, 43, True, 0xF8), (1, 41, True, 0xF8), (1, 44, True, 0xF8), (1, 42, True, 0xF8), (1, 9, True, 0xF8)])
XF_BODIES = [xf(*t) for t in TEMPLATE]

EURO = '\u20ac'
FORMATS = [
    (5, '#,##0\\ "E";\\-#,##0\\ "E"'), (6, '#,##0\\ "E";[Red]\\-#,##0\\ "E"'),
    (7, '#,##0.00\\ "E";\\-#,##0.00\\ "E"'), (8, '#,##0.00\\ "E";[Red]\\-#,##0.00\\ "E"'),
    (42, '_-* #,##0\\ "E"_-;\\-* #,##0\\ "E"_-;_-* "-"\\ "E"_-;_-@_-'),
    (41, '_-* #,##0\\ _E_-;\\-* #,##0\\ _E_-;_-* "-"\\ _E_-;_-@_-'),
    (44, '_-* #,##0.00\\ "E"_-;\\-* #,##0.00\\ "E"_-;_-* "-"??\\ "E"_-;_-@_-'),
    (43, '_-* #,##0.00\\ _E_-;\\-* #,##0.00\\ _E_-;_-* "-"??\\ _E_-;_-@_-'),
]

def format_record(fid, text):
    text = text.replace('E', EURO)
    return record(0x041E, struct.pack('<HHB', fid, len(text), 1) + text.encode('utf-16-le'))

# (built-in id, BIFF8 XF index) in the template's order.
STYLES = [(3, 16), (6, 17), (4, 18), (7, 19), (0, 0), (5, 20)]

def crc_table():
    table = []
    for i in range(256):
        v = i << 24
        for _ in range(8):
            out = v & 0x80000000
            v = (v << 1) & 0xFFFFFFFF
            if out:
                v ^= 0xAF
        table.append(v & 0xFFFF)
    return table

def crc(data, value=0, table=crc_table()):
    for b in data:
        value = ((value << 8) & 0xFFFFFFFF) ^ table[((value >> 24) ^ b) & 0xFF]
    return value

if __name__ == '__main__':
    open('xf_template.bin', 'wb').write(b''.join(record(0x00E0, b) for b in XF_BODIES))
    open('xf_formats.bin', 'wb').write(b''.join(format_record(*f) for f in FORMATS))
    open('xf_styles.bin', 'wb').write(b''.join(record(0x0293, struct.pack('<HBB', x | 0x8000, i, 0xFF))
                                              for i, x in STYLES))
    print('template XF bodies: 0x%08X' % crc(b''.join(XF_BODIES)))
    print('"123456789": 0x%08X' % crc(b'123456789'))
    print('bytes 0-255: 0x%08X' % crc(bytes(range(256))))
    print('FF FF FF FF: 0x%08X' % crc(b'\xff\xff\xff\xff'))

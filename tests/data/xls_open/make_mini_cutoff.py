#!/usr/bin/python3
# Writes mini_cutoff.xls: the "Workbook" stream of book.xls in a compound file whose header
# sets the mini-stream cutoff to 0xFFFFFFFF instead of 4096, so that the stream lives in the
# mini stream (64-byte mini sectors). Layout: the mini stream, the mini FAT, one directory
# sector, the FAT.
import struct

import olefile

ENDOFCHAIN, FREESECT, FATSECT = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD

workbook = olefile.OleFileIO("book.xls").openstream("Workbook").read()
minis = (len(workbook) + 63) // 64
mini_stream = workbook.ljust(minis * 64, b"\0")
mini_stream_sectors = (len(mini_stream) + 511) // 512
mini_stream = mini_stream.ljust(mini_stream_sectors * 512, b"\0")
mini_fat = [i + 1 for i in range(minis - 1)] + [ENDOFCHAIN]
mini_fat_sectors = (len(mini_fat) + 127) // 128
mini_fat += [FREESECT] * (mini_fat_sectors * 128 - len(mini_fat))

directory_sector = mini_stream_sectors + mini_fat_sectors
fat_sector = directory_sector + 1
fat = [i + 1 for i in range(mini_stream_sectors - 1)] + [ENDOFCHAIN]
fat += [mini_stream_sectors + i + 1 for i in range(mini_fat_sectors - 1)] + [ENDOFCHAIN]
fat += [ENDOFCHAIN, FATSECT]
assert len(fat) <= 128
fat += [FREESECT] * (128 - len(fat))


def entry(name, kind, child, start, size):
    raw = name.encode("utf-16le") + b"\0\0"
    return (raw.ljust(64, b"\0") + struct.pack("<HBBiii", len(raw), kind, 1, -1, -1, child) + bytes(36)
            + struct.pack("<II", start, size) + bytes(4))


def empty_entry():
    return bytes(64) + struct.pack("<HBBiii", 0, 0, 0, -1, -1, -1) + bytes(48)


directory = (entry("Root Entry", 5, 1, 0, minis * 64) + entry("Workbook", 2, -1, 0, len(workbook))
             + empty_entry() + empty_entry())
header = bytes.fromhex("D0CF11E0A1B11AE1") + bytes(16) + struct.pack(
    "<HHHHH6sIIIIIIIII", 0x3E, 3, 0xFFFE, 9, 6, bytes(6), 0, 1, directory_sector, 0, 0xFFFFFFFF,
    mini_stream_sectors, mini_fat_sectors, ENDOFCHAIN, 0)
header += struct.pack("<109I", fat_sector, *([FREESECT] * 108))
with open("mini_cutoff.xls", "wb") as out:
    out.write(header + mini_stream + struct.pack("<128I", *mini_fat) + directory + struct.pack("<128I", *fat))

# Prints the settings of each .xls workbook's first sheet, one per line after a line "==": the
# window as xlrd reads it, then the page setup and protection records read straight from the
# workbook stream, with the workbook's FILESHARING record.
import struct
import sys

import olefile
import xlrd


def records(stream):
    pos = 0
    while pos + 4 <= len(stream):
        rid, size = struct.unpack_from("<HH", stream, pos)
        yield rid, stream[pos + 4:pos + 4 + size]
        pos += 4 + size


def text16(body, pos):
    count, flags = struct.unpack_from("<HB", body, pos)
    raw = body[pos + 3:]
    return raw[:2 * count].decode("utf-16-le") if flags & 1 else raw[:count].decode("latin-1")


words = {0x83: "HCENTER", 0x84: "VCENTER", 0x2A: "PRINTHEADERS", 0x2B: "PRINTGRIDLINES", 0x12: "PROTECT",
         0x13: "PASSWORD", 0x63: "OBJPROTECT", 0xDD: "SCENPROTECT"}
margins = {0x26: "LEFTMARGIN", 0x27: "RIGHTMARGIN", 0x28: "TOPMARGIN", 0x29: "BOTTOMMARGIN"}


def dump(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    print("datemode", book.datemode)
    print("frozen", sheet.panes_are_frozen)
    if getattr(sheet, "has_pane_record", 0):
        print("pane", sheet.vert_split_pos, sheet.horz_split_pos, sheet.horz_split_first_visible,
              sheet.vert_split_first_visible, sheet.split_active_pane)
    print("scroll", sheet.first_visible_rowx, sheet.first_visible_colx)
    print("show grid", sheet.show_grid_lines, "headings", sheet.show_sheet_headers, "formulas", sheet.show_formulas,
          "zeros", sheet.show_zero_values, "preview", sheet.show_in_page_break_preview)
    print("grid colour", sheet.gridline_colour_index)
    print("zoom", sheet.scl_mag_factor, sheet.cached_normal_view_mag_factor)
    print("hbreaks", sheet.horizontal_page_breaks)
    print("vbreaks", sheet.vertical_page_breaks)
    data = olefile.OleFileIO(path).openstream("Workbook").read()
    section = 0
    selections = []
    for rid, body in records(data):
        if rid == 0x0809:
            section += 1
        if section == 1 and rid == 0x5B:
            print("FILESHARING", body[0], struct.unpack_from("<H", body, 2)[0])
        if section != 2:
            continue
        if rid in (0x14, 0x15):
            print("HEADER" if rid == 0x14 else "FOOTER", text16(body, 0) if body else "")
        elif rid in words:
            print(words[rid], struct.unpack_from("<H", body)[0])
        elif rid in margins:
            print(margins[rid], struct.unpack_from("<d", body)[0])
        elif rid == 0xA1:
            paper, scale, start, fitw, fith, options, hres, vres, hm, fm, copies = struct.unpack("<HHhHHHHHddH", body)
            print("SETUP paper", paper, "scale", scale, "start", start, "fit", fitw, fith, "options", hex(options),
                  "res", hres, vres, "margins", hm, fm, "copies", copies)
        elif rid == 0x023E:
            options = struct.unpack_from("<H", body)[0]
            print("WINDOW2 nosplit", options >> 8 & 1)
        elif rid == 0x1D:
            selections.append(body[0])
        elif rid == 0x33:
            print("PRINTSIZE", struct.unpack_from("<H", body)[0])
        elif rid == 0x81:
            print("WSBOOL", hex(struct.unpack_from("<H", body)[0]))
        elif rid == 0x0867:
            kind = struct.unpack_from("<H", body, 12)[0]
            print("FEATHEADR", kind, *([hex(struct.unpack_from("<I", body, 19)[0])] if kind == 2 else []))
        elif rid == 0x0868:
            kind, count = struct.unpack_from("<H", body, 12)[0], struct.unpack_from("<H", body, 19)[0]
            print("FEAT", kind, *([text16(body, 27 + 8 * count + 8)] if kind == 2 else []))
    print("SELECTION panes", sorted(selections))


for name in sys.argv[1:]:
    print("==")
    dump(name)

import sys, xlrd
def cells(p):
    b = xlrd.open_workbook(p, formatting_info=True)
    s = b.sheet_by_index(0)
    out = []
    for r in range(s.nrows):
        for c in range(s.ncols):
            cell = s.cell(r, c)
            xf = b.xf_list[cell.xf_index]
            out.append((r, c, cell.ctype, cell.value, b.format_map[xf.format_key].format_str, xf.alignment.text_wrapped))
    return s.nrows, s.ncols, out
a, b = cells(sys.argv[1]), cells(sys.argv[2])
print("rows/cols", a[:2], b[:2])
diff = [(x, y) for x, y in zip(a[2], b[2]) if x != y]
print("cells", len(a[2]), "differences", len(diff) + abs(len(a[2]) - len(b[2])), diff[:5])

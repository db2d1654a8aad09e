#!/usr/bin/python3
# Writes lo_formats.xls, a fuzzing seed: a workbook of number formats, dates, a formula, a
# merged and styled range, frozen panes and a second sheet, written by xlwt and saved again by
# LibreOffice, whose records (styles, fonts, panes, merged cells) xlwt does not write:
#   python3 make_lo_formats.py
#   soffice --headless --convert-to 'xls:MS Excel 97' --outdir lo lo_formats_xlwt.xls
#   mv lo/lo_formats_xlwt.xls lo_formats.xls
import datetime
import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Data")
formats = ["0.00", "#,##0.00;[Red]-#,##0.00", "yyyy-mm-dd", "h:mm:ss", "0%", "0.00E+00", "# ?/?", "@",
           "[h]:mm", "dd/mm/yyyy hh:mm", '"$"#,##0_);("$"#,##0)']
for i, f in enumerate(formats):
    sheet.write(i, 0, f)
    sheet.write(i, 1, 1234.5678 * (-1) ** i, xlwt.easyxf(num_format_str=f))
    sheet.write(i, 2, datetime.datetime(2024, 3, i + 1, 13, 5, 7), xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm"))
sheet.write(12, 0, "\u00dcn\u00efc\u00f8d\u00e9 \u2713 text \u20ac")
sheet.write(13, 0, True)
sheet.write(14, 0, xlwt.Formula("B1+B2"))
sheet.write(15, 0, 12345678901234)
sheet.write(16, 0, 0.1)
sheet.write_merge(17, 18, 0, 2, "merged", xlwt.easyxf(
    "font: bold on, colour red; borders: left thin, right double; pattern: pattern solid, fore_colour yellow;"
    " align: wrap on, horiz center"))
sheet.col(0).width = 6000
sheet.row(3).height_mismatch = True
sheet.row(3).height = 600
second = book.add_sheet("Second sheet")
for r in range(30):
    for c in range(5):
        second.write(r, c, r * c if (r + c) % 3 else "txt%d_%d" % (r, c))
second.set_panes_frozen(True)
second.set_horz_split_pos(1)
second.write(0, 5, xlwt.Formula("SUM(A1:E10)"))
second.write(1, 5, xlwt.Formula('HYPERLINK("http://example.com";"link")'))
book.save("lo_formats_xlwt.xls")

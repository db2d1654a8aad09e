#!/usr/bin/env python3
"""Regenerates tests/data/numfmt/libreoffice.tsv: (value, format code, text shown by LibreOffice Calc).

Each pair becomes a cell holding =TEXT(value; format) in a flat ODS document, which headless
LibreOffice Calc (en-US) converts to CSV. The tests never run this script; they read the TSV.
Columns 4 and 5 of an existing TSV (the renderer's own expected text where it deliberately
differs, and the reason) are kept for rows whose value and format did not change.

Usage: tools/numfmt_libreoffice.py [output.tsv]   (needs soffice on PATH)
"""
import csv
import os
import pathlib
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

# (value, format). A str value is a text value; numbers are numbers. Date serials stay >= 61,
# where both date systems of spreadsheet programs agree.
CASES = [
    # digit placeholders
    (1234.5, "0"), (1234.5, "0.00"), (0.125, "0.00"), (2.675, "0.00"), (-0.001, "0.00"),
    (0.5, "#.##"), (0, "#.##"), (0, "0.##"), (0, "#"), (7, "00000"), (7, "00.??"),
    (3.5, "?.??"), (-3.5, "0.0"), (1234567, "0"), (123456789012345678, "0"),
    (0.999, "0.00"), (-0.4, "0"), (99.995, "0.00"),
    # grouping and scaling commas
    (1234.5, "#,##0.00"), (-1234567.891, "#,##0.00"), (999, "#,##0"), (1234567, "#,##0"),
    (1234567, "0.0,"), (1234567, "#,##0,,"), (1234567, "#,##0,"), (1234, "#,0"),
    (12345, "0,0"),
    # percent
    (0.5, "0%"), (0.1234, "0.00%"), (0.5, "0.0%%"), (-0.075, "0.0%"),
    # exponents
    (12345, "0.00E+00"), (0.00012, "0.0E-0"), (12345, "##0.0E+0"), (0, "##0.0E+0"),
    (-12345, "0.00E+00"), (1e20, "0.0E+00"), (123, "0.00e+00"), (0.5, "0E+0"),
    # literal text, quotes and escapes
    (12, '0 "units"'), (12, '"abc"'), (12, "\\$0.00"), (-5, "$0.00"), (12, "0\\%"),
    (5, '"Total: "0.0'), (-12, "(0)"), (5, "\\-0\\-"), (12.5, "#,##0.00 \"EUR\""),
    (7, "0_)"), (-7, "0_);(0)"), (3, "_(0_)"), (42, "$ #,##0"),
    # sections and conditions
    (-5, "0;(0)"), (-5, "0"), (-3, "0;;0"), (0, "0;-0;\"zero\""), (-1, "[Red]0;[Blue]-0"),
    (5, "[Red]0"), (-5, "[Red]0;[Blue]0"), (50, "[>100]0;[<-100]0;0"), (150, "[>100]0;[<-100]0;0"),
    (5, "[=5]0;0"), (-3, "[>=100]0;0"), (150, "[>=100]\"big\" 0;0"), (1.5, "[<=1.5]\"low\";\"high\""),
    (5, "[Color10]0"), (5, "[Green]0.0"), (0, "0.00;-0.00;\"-\""), (1234.5, "#,##0.00;[Red](#,##0.00);0;@"),
    (-1234.5, "#,##0.00;[Red](#,##0.00);0;@"), (0, "#,##0.00;[Red](#,##0.00);0;@"),
    # text sections
    ("abc", "@"), ("abc", "0;0;0;\"Text: \"@"), ("abc", "0;0;0;"), ("abc", "0.00"), (12, "0;@"),
    ("abc", "\"[\"@\"]\""), (-12, "0;@"),
    # General
    (0.1, "General"), (1 / 3, "General"), (1234567.891, "General"), (123456789012, "General"),
    (0.00001, "General"), (-2.5, "General"), (1e20, "General"), (12, "0.0 General"),
    # fractions
    (1.5, "# ?/?"), (0.75, "?/?"), (1.5, "?/?"), (2, "# ?/?"), (3.14159, "# ??/??"),
    (0.3333, "?/?"), (0.3333, "?/8"), (0.3333, "# ?/8"), (0, "# ?/?"), (1.99, "# ?/8"),
    (5.5, '# ?/8 "in"'), (-1.5, "# ?/?"), (0.9999, "# ?/?"), (0.0625, "# ?/8"), (0.1875, "# ?/8"),
    (2.37, "0 ??/100"), (0.5, "?/???"),
    # dates (45000 = 2023-03-15, a Wednesday)
    (45000, "mm/dd/yyyy"), (45000, "dd/mm/yyyy"), (45000, "d-mmm-yy"), (45000, "dddd, mmmm d, yyyy"),
    (45000, "ddd"), (45000, "mmmmm"), (45000, "mmm-yy"), (45000, "yyyy"), (45000, "yy"),
    (45000, "yyy"), (45000, "y"), (45000, "m/d/yy"), (45000, 'dd "of" mmmm'), (45000, "d.m.yyyy"),
    (45000, "mmmm"), (45000, "dddd"), (45000.25, "yyyy-mm-dd hh:mm"), (44927, "dd-mmm"),
    # times
    (0.75, "h:mm"), (0.75, "hh:mm:ss"), (0.75, "h:mm AM/PM"), (0.25, "h:mm AM/PM"), (0.5, "h AM/PM"),
    (0.75, "h:mm:ss A/P"), (0.0416666666666667, "hh:mm am/pm"), (0.6041666666666666, "h:mm"),
    (0.51, "mm:ss"), (0.75, "0.00 h"), (45000.5, "m/d/yyyy h:mm"), (0.999999, "h:mm:ss"),
    # elapsed times and fractional seconds
    (1.5, "[h]:mm:ss"), (1 / 24, "[mm]:ss"), (0.5, "[ss]"), (2.75, "[h]"), (1.25, "[hh]:mm"),
    (0.500011574, "mm:ss.0"), (0.500005787, "hh:mm:ss.000"), (0.5000057, "h:mm:ss.00"),
    (0.9999999999, "[h]:mm"), (1.000694444, "[m]"),
    # locale and currency prefixes
    (45000, "[$-409]mmmm d, yyyy"), (45000, "[$-407]mmmm d, yyyy"), (1234.5, "[$€-407]#,##0.00"),
    (1234.5, "[$$-409]#,##0.00"), (-1234.5, "[$£-809]#,##0.00"), (1234.5, "#,##0.00 [$€-407]"),
    (45000, "[$-40C]dddd d mmmm yyyy"), (5, "[$USD] 0.00"),
    # fill characters
    (5, "*-0"), (5, "0*x"),
]


def formula_for(value, fmt):
    arg = '"' + value.replace('"', '""') + '"' if isinstance(value, str) else repr(float(value))
    return 'of:=TEXT(' + arg + ';"' + fmt.replace('"', '""') + '")'


def fods(cases):
    rows = []
    for value, fmt in cases:
        rows.append('<table:table-row><table:table-cell table:formula="%s"/></table:table-row>'
                    % escape(formula_for(value, fmt), {'"': "&quot;"}))
    return """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:styles><style:default-style style:family="table-cell">
<style:text-properties fo:language="en" fo:country="US"/></style:default-style></office:styles>
<office:body><office:spreadsheet><table:table table:name="T">
%s
</table:table></office:spreadsheet></office:body></office:document>
""" % "\n".join(rows)


def value_text(value):
    return value if isinstance(value, str) else repr(float(value))


def render(cases):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "numfmt.fods")
        with open(src, "w", encoding="utf-8") as f:
            f.write(fods(cases))
        env = dict(os.environ, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8")
        subprocess.run(["soffice", "-env:UserInstallation=" + pathlib.Path(tmp, "profile").as_uri(), "--headless",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76,1,,1033,false,true,true",
                        "--outdir", tmp, src], check=True, env=env, stdout=subprocess.DEVNULL)
        with open(os.path.join(tmp, "numfmt.csv"), encoding="utf-8", newline="") as f:
            return [row[0] if row else "" for row in csv.reader(f, delimiter="\t")]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "tests", "data", "numfmt", "libreoffice.tsv")
    kept = {}
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#"):
                    continue
                cols = line.rstrip("\n").split("\t")
                if len(cols) >= 5:
                    kept[(cols[0], cols[1])] = cols[3:5]
    texts = render(CASES)
    if len(texts) < len(CASES):
        sys.exit("LibreOffice returned %d rows for %d cases" % (len(texts), len(CASES)))
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write("# value\tformat\tLibreOffice Calc text\texpected here when it differs\treason\n")
        f.write("# A value starting with ' is text. Tabs never occur in the fields.\n")
        for (value, fmt), text in zip(CASES, texts):
            v = "'" + value if isinstance(value, str) else value_text(value)
            extra = kept.get((v, fmt), [])
            f.write("\t".join([v, fmt, text] + extra) + "\n")


if __name__ == "__main__":
    main()

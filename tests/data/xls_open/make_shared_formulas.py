#!/usr/bin/python3
# Writes shared_formulas.xlsx, which LibreOffice turns into shared_formulas.xls:
#   soffice --headless --convert-to xls shared_formulas.xlsx
# Columns of filled-down formulas (relative, absolute and mixed references, text, CHOOSE), which
# LibreOffice stores as shared formulas, and a second sheet referring to the first.
import openpyxl

book = openpyxl.Workbook()
sheet = book.active
for r in range(1, 21):
    sheet.cell(r, 1, r)
    sheet.cell(r, 2, r * 2)
    sheet.cell(r, 3, f"=A{r}+B{r}*2")
    sheet.cell(r, 4, f"=SUM($A$1:A{r})")
    sheet.cell(r, 5, f'=IF(C{r}>10,"big"&A{r},"small")')
    sheet.cell(r, 6, f"=CHOOSE(MOD(A{r},3)+1,A{r},B{r},C{r})")
two = book.create_sheet("Two")
for r in range(1, 11):
    two.cell(r, 1, f"=Sheet!A{r}*3")
book.save("shared_formulas.xlsx")

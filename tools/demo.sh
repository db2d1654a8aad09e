#!/usr/bin/env bash
# Converts the shipped sample statement to every CSV target and both workbook targets into out/
# and prints each file (the workbooks as their first rows, read back with python3-xlrd).
set -euo pipefail
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mkdir -p out
# A settings folder of its own, so the demo leaves the user's settings alone; US English, so
# the files are written in Windows-1252 whatever the machine's locale.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
targets=("Regular CSV:regular" "CSV Quickbooks Online:quickbooks-online" "CSV Xero:xero"
         "Quicken Mac (CSV Mint):quicken-mint" "POSH:posh")
for entry in "${targets[@]}"; do
  target=${entry%%:*}
  name=${entry##*:}
  echo "== $target -> out/$name.CSV"
  LC_ALL=en_US.UTF-8 XDG_CONFIG_HOME="$config" "$bin" --headless --target "$target" --date-format YYYY-MM-DD \
    --output "out/$name.CSV" samples/sample.ofx
  iconv -f WINDOWS-1252 -t UTF-8 "out/$name.CSV"
  echo
done
# The two workbook targets, listed back as their first rows.
for entry in "XLS Excel:xls" "XLSX Excel:xlsx"; do
  target=${entry%%:*}
  ext=${entry##*:}
  echo "== $target -> out/sample.$ext"
  LC_ALL=en_US.UTF-8 XDG_CONFIG_HOME="$config" "$bin" --headless --target "$target" --date-format YYYY-MM-DD \
    --output "out/sample.$ext" samples/sample.ofx
  /usr/bin/python3 -c '
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
def text(cell):
    if cell.ctype == xlrd.XL_CELL_DATE:
        return xlrd.xldate_as_datetime(cell.value, book.datemode).date().isoformat()
    return str(cell.value)
for r in range(min(sheet.nrows, 4)):
    print(" | ".join(text(c) for c in sheet.row(r)[:8]))
' "out/sample.$ext"
  echo
done

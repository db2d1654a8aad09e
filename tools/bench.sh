#!/usr/bin/env bash
# Runs every benchmark and prints its report with the peak memory of the run.
set -euo pipefail
dir=$1
shopt -s nullglob
for b in "$dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  /usr/bin/time -f "peak RSS: %M KiB" "$b" --benchmark_counters_tabular=true
done

# The .xlsx target on an OFX statement of 100,000 transactions against libxlsxwriter writing the
# same cells from the Regular CSV, in its default and its constant-memory mode.
compare="$dir/bench/xlsxwriter_compare"
if [ -x "$compare" ] && [ -x "$dir/brindlemark" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  /usr/bin/python3 - "$work/big.ofx" <<'PY'
import sys
head = open("tests/data/app/checking.ofx", "rb").read()
start, end = head.index(b"<STMTTRN>"), head.index(b"</BANKTRANLIST>")
rows = []
for i in range(100000):
    rows.append(b"<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>2024%02d%02d120000\n<TRNAMT>-%d.%02d\n<FITID>%012d\n"
                b"<NAME>Payee %d\n<MEMO>Memo for line %d\n</STMTTRN>\n"
                % (i % 12 + 1, i % 28 + 1, i % 997, i % 100, i, i % 5000, i))
open(sys.argv[1], "wb").write(head[:start] + b"".join(rows) + head[end:])
PY
  "$dir/brindlemark" --headless --target "Regular CSV" --output "$work/big" "$work/big.ofx" >/dev/null
  echo "== .xlsx target against libxlsxwriter, 100,000 transactions"
  /usr/bin/time -f "brindlemark XLSX Excel: %e s, peak RSS: %M KiB" \
    "$dir/brindlemark" --headless --target "XLSX Excel" --output "$work/big" "$work/big.ofx" >/dev/null
  /usr/bin/time -f "  peak RSS: %M KiB" "$compare" "$work/big.CSV" "$work/reference.xlsx"
  /usr/bin/time -f "  peak RSS: %M KiB" "$compare" "$work/big.CSV" "$work/reference-cm.xlsx" constant_memory
fi

#!/usr/bin/env bash
# Runs every benchmark program with the peak memory of its run, then the converter against
# the naive scripts of bench/ on the same generated statements, alternately, and prints
# the medians, their ratio and the peak memory.
#   tools/bench.sh BUILD_DIR [TRANSACTIONS] [ROUNDS]
set -euo pipefail
dir=$1
count=${2:-100000}
rounds=${3:-7}
here=$(cd "$(dirname "$0")/.." && pwd)
py=/usr/bin/python3
shopt -s nullglob
for b in "$dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  /usr/bin/time -f "peak RSS: %M KiB" "$b" --benchmark_counters_tabular=true
done

program=$dir/brindlemark
[ -x "$program" ] || { echo "no $program: build the brindlemark target" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config  # the converter's settings stay out of the user's

# "wall_s cpu_s peak_KiB" of the command: the times of a bare run, to the millisecond (time(1)
# gives centiseconds and adds its own), and the peak memory of a second run under time(1).
measure() {
  local TIMEFORMAT='%3R %3U %3S'
  { time "$@" >/dev/null 2>"$work/err"; } 2>"$work/time" || { cat "$work/err" >&2; exit 1; }
  /usr/bin/time -f "%M" -o "$work/memory" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
  awk -v peak="$(cat "$work/memory")" '{ printf "%.3f %.3f %d\n", $1, $2 + $3, peak }' "$work/time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

base=$(measure "$program" --help | awk '{ print $3 }')
echo
echo "== converter against the naive script, $count transactions, median of $rounds"
echo "   (baseline: brindlemark --help peaks at $base KiB; wall time suffers on a busy machine, CPU time less)"
printf '%-5s %8s %8s %8s %7s %8s %8s %7s %10s %10s %9s\n' kind input_MiB prog_s script_s ratio prog_cpu scr_cpu ratio prog_KiB script_KiB above/in
for kind in ofx qif; do
  input=$work/statement.$kind
  $py "$here/bench/make_statements.py" "$kind" "$count" "$input"
  : >"$work/prog" ; : >"$work/script"
  for ((r = 0; r < rounds; r++)); do
    measure "$program" --headless --target "Regular CSV" --output "$work/out.csv" "$input" >>"$work/prog"
    measure $py "$here/bench/naive_$kind.py" "$input" "$work/naive.csv" >>"$work/script"
  done
  bytes=$(stat -c %s "$input")
  pw=$(cut -d' ' -f1 "$work/prog" | median); sw=$(cut -d' ' -f1 "$work/script" | median)
  pc=$(cut -d' ' -f2 "$work/prog" | median); sc=$(cut -d' ' -f2 "$work/script" | median)
  pm=$(cut -d' ' -f3 "$work/prog" | median); sm=$(cut -d' ' -f3 "$work/script" | median)
  awk -v k="$kind" -v b="$bytes" -v pw="$pw" -v sw="$sw" -v pc="$pc" -v sc="$sc" -v pm="$pm" -v sm="$sm" -v base="$base" \
    'BEGIN { printf "%-5s %8.1f %8.3f %8.3f %7.3f %8.3f %8.3f %7.3f %10d %10d %9.2f\n",
             k, b / 1048576, pw, sw, pw / sw, pc, sc, pc / sc, pm, sm, (pm - base) * 1024 / b }'
done
echo "ratio: converter time / script time, wall then CPU (user + system);"
echo "above/in: converter peak memory above the baseline, as a multiple of the input file"


# The .xlsx target on an OFX statement of 100,000 transactions against libxlsxwriter writing the
# same cells from the Regular CSV, in its default and its constant-memory mode.
compare="$dir/bench/xlsxwriter_compare"
if [ -x "$compare" ] && [ -x "$dir/brindlemark" ]; then
  /usr/bin/python3 - "$here/tests/data/app/checking.ofx" "$work/big.ofx" <<'PY'
import sys
head = open(sys.argv[1], "rb").read()
start, end = head.index(b"<STMTTRN>"), head.index(b"</BANKTRANLIST>")
rows = []
for i in range(100000):
    rows.append(b"<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>2024%02d%02d120000\n<TRNAMT>-%d.%02d\n<FITID>%012d\n"
                b"<NAME>Payee %d\n<MEMO>Memo for line %d\n</STMTTRN>\n"
                % (i % 12 + 1, i % 28 + 1, i % 997, i % 100, i, i % 5000, i))
open(sys.argv[2], "wb").write(head[:start] + b"".join(rows) + head[end:])
PY
  "$dir/brindlemark" --headless --target "Regular CSV" --output "$work/big" "$work/big.ofx" >/dev/null
  echo "== .xlsx target against libxlsxwriter, 100,000 transactions"
  /usr/bin/time -f "brindlemark XLSX Excel: %e s, peak RSS: %M KiB" \
    "$dir/brindlemark" --headless --target "XLSX Excel" --output "$work/big" "$work/big.ofx" >/dev/null
  /usr/bin/time -f "  peak RSS: %M KiB" "$compare" "$work/big.CSV" "$work/reference.xlsx"
  /usr/bin/time -f "  peak RSS: %M KiB" "$compare" "$work/big.CSV" "$work/reference-cm.xlsx" constant_memory
fi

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

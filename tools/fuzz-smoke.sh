#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, in parallel, seeded from its corpus folders.
set -euo pipefail
dir=$1; secs=${2:-60}
here=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
targets=("$dir"/fuzz/fuzz_*)
[ ${#targets[@]} -eq 0 ] && { echo "no fuzz targets"; exit 0; }
pids=()
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  work=$(mktemp -d)
  seeds=()
  [ -f "$here/fuzz/$name.seeds" ] && while read -r s; do [ -n "$s" ] && seeds+=("$here/$s"); done <"$here/fuzz/$name.seeds"
  ( "$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len=65536 "$work" "${seeds[@]}" \
      >"$work.log" 2>&1 && echo "fuzz $name: ok" ) || { echo "fuzz $name: FAILED"; tail -n 40 "$work.log"; exit 1; } &
  pids+=($!)
done
rc=0
for p in "${pids[@]}"; do wait "$p" || rc=1; done
exit $rc

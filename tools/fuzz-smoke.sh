#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, in parallel, seeded from its corpus folders.
set -euo pipefail
dir=$1; secs=${2:-60}
# libFuzzer takes a time of 0, or one that is not a number, as "run for ever".
if ! [[ $secs =~ ^[0-9]+$ ]] || [ $((10#$secs)) -eq 0 ]; then
  echo "fuzz-smoke: the time must be a whole number of seconds above 0, not '$secs'" >&2; exit 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
targets=("$dir"/fuzz/fuzz_*)
[ ${#targets[@]} -eq 0 ] && { echo "no fuzz targets in $dir"; exit 1; }
pids=()
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  work=$(mktemp -d)
  # libFuzzer runs a file argument once instead of fuzzing: copy the seeds into the corpus folder.
  if [ -f "$here/fuzz/$name.seeds" ]; then
    while read -r s; do
      [ -n "$s" ] || continue
      if [ -d "$here/$s" ]; then cp -r "$here/$s"/. "$work"/; elif [ -f "$here/$s" ]; then cp "$here/$s" "$work"/; fi
    done <"$here/fuzz/$name.seeds"
  fi
  # Seeds the build generated beside the target.
  if [ -d "$dir/fuzz/seeds/$name" ]; then cp -r "$dir/fuzz/seeds/$name"/. "$work"/; fi
  # All targets share the cores: an input's time limit allows for a machine of two.
  ( "$t" -max_total_time="$secs" -timeout=30 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$work/" "$work" \
      >"$work.log" 2>&1 && echo "fuzz $name: ok" && rm -rf "$work" "$work.log" ) ||
    { echo "fuzz $name: FAILED (input and log kept in $work)"; tail -n 40 "$work.log"; exit 1; } &
  pids+=($!)
done
rc=0
for p in "${pids[@]}"; do wait "$p" || rc=1; done
exit $rc

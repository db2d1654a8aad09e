#!/usr/bin/env bash
# tools/fuzz-smoke.sh against stand-in fuzz targets that record their arguments: every target runs
# for the given time, a failing one fails the run, and a time that libFuzzer would take as
# "run for ever" (0, or not a number) is refused before anything starts.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
mkdir -p "$work/build/fuzz"
target() {  # target NAME STATUS
  printf '#!/bin/sh\necho "$*" >>"%s/%s.args"\nexit %s\n' "$work" "$1" "$2" >"$work/build/fuzz/$1"
  chmod +x "$work/build/fuzz/$1"
}
run() {  # run SECONDS: the script's status; its output in $work/out
  local status=0
  rm -f "$work"/*.args
  bash "$here/tools/fuzz-smoke.sh" "$work/build" "$1" >"$work/out" 2>&1 || status=$?
  return $status
}

target fuzz_a 0
target fuzz_b 0
if ! run 5; then echo "FAILED: passing targets failed:"; cat "$work/out"; fail=1; fi
for t in fuzz_a fuzz_b; do
  grep -q -- "-max_total_time=5 " "$work/$t.args" 2>/dev/null || { echo "FAILED: $t did not run for 5 s"; fail=1; }
done

for secs in 0 00 -1 abc; do
  if run "$secs" || [ -n "$(ls "$work"/*.args 2>/dev/null)" ]; then
    echo "FAILED: a time of '$secs' was not refused:"; cat "$work/out"; fail=1
  fi
done

target fuzz_b 1
if run 5 || ! grep -q "fuzz fuzz_b: FAILED" "$work/out"; then
  echo "FAILED: a failing target was not reported:"; cat "$work/out"; fail=1
fi
[ $fail -eq 0 ] && echo "fuzz_smoke_test: ok"
exit $fail

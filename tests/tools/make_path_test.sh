#!/usr/bin/env bash
# The Makefile in checkouts of awkward paths, with a stand-in for tools/setup.sh: the paths CMake
# cannot build in are refused before anything runs, with the reason; the others go on. An empty
# TMPDIR is taken as unset.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
for name in 'a#b' 'a;b' 'a"b' 'a$(b)' 'a\b' 'a b' "it's" 'a$b' 'ä ö'; do
  dir="$work/$name/repo"
  mkdir -p "$dir/tools"
  cp "$here/Makefile" "$dir/"
  printf '#!/bin/sh\necho setup ran\n' >"$dir/tools/setup.sh"
  chmod +x "$dir/tools/setup.sh"
  status=0
  (cd "$dir" && make setup) >"$work/out" 2>&1 || status=$?
  case "$name" in
    *[\#\;\"\\]* | *'$('*)
      if [ $status -eq 0 ] || grep -q "setup ran" "$work/out" || ! grep -q "CMake cannot build in" "$work/out"; then
        echo "FAILED: $name was not refused:"; cat "$work/out"; fail=1
      fi ;;
    *)
      if [ $status -ne 0 ] || ! grep -q "setup ran" "$work/out"; then
        echo "FAILED: $name was refused:"; cat "$work/out"; fail=1
      fi ;;
  esac
done

# An empty TMPDIR reaches the recipes unset; another one as it is.
dir="$work/tmpdir/repo"
mkdir -p "$dir/tools"
cp "$here/Makefile" "$dir/"
printf '#!/bin/sh\necho "TMPDIR=${TMPDIR-unset}"\n' >"$dir/tools/setup.sh"
chmod +x "$dir/tools/setup.sh"
for tmp in "" "$work"; do
  seen=$(cd "$dir" && TMPDIR=$tmp make -s setup 2>&1) || true
  expected="TMPDIR=${tmp:-unset}"
  if [ "$seen" != "$expected" ]; then echo "FAILED: TMPDIR='$tmp' gave $seen"; fail=1; fi
done
[ $fail -eq 0 ] && echo "make_path_test: ok"
exit $fail

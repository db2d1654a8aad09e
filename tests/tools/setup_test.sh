#!/usr/bin/env bash
# tools/setup.sh on a machine where every package is missing: dpkg-query, apt-get, id and sudo
# are stand-ins that record what the script asks of them. PATH holds nothing else.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # check NAME CONDITION...
  local name=$1; shift
  if ! "$@"; then echo "FAILED: $name" >&2; fail=1; fi
}

# One bin folder per case: with sudo or without.
make_bin() {  # make_bin DIR UID WITH_SUDO
  local bin=$1
  mkdir -p "$bin"
  for tool in bash env flock grep; do ln -s "$(type -P "$tool")" "$bin/$tool"; done
  ln -s "$(type -P false)" "$bin/dpkg-query"
  printf '#!/bin/sh\necho %s\n' "$2" >"$bin/id"
  # Each call: the arguments and whether DEBIAN_FRONTEND reached it.
  printf '#!/bin/sh\necho "frontend=${DEBIAN_FRONTEND:-} $*" >>"%s/apt.log"\n' "$bin" >"$bin/apt-get"
  chmod +x "$bin/id" "$bin/apt-get"
  # sudo starts its command with a reset environment, as its default env_reset does.
  if [ "$3" = yes ]; then
    printf '#!/bin/sh\nexec env -i PATH="$PATH" "$@"\n' >"$bin/sudo"
    chmod +x "$bin/sudo"
  fi
}

run() {  # run BIN ARGS...: the script's status; its output in $work/out, its install line in $line
  local bin=$1 status=0; shift
  rm -f "$bin/apt.log"
  env -i PATH="$bin" bash "$here/tools/setup.sh" "$@" >"$work/out" 2>&1 || status=$?
  line=
  if [ -e "$bin/apt.log" ]; then
    while IFS= read -r l; do [[ $l == *" install "* ]] && line="$l "; done <"$bin/apt.log"
  fi
  return $status
}

installs() { [[ $line == *" $1 "* ]]; }
lacks() { [[ $line != *" $1 "* ]]; }

make_bin "$work/root" 0 no
make_bin "$work/user" 1000 yes
make_bin "$work/nosudo" 1000 no

# The demo's set builds the programs; the large checkers come only with the tests.
run "$work/root"
for p in cmake g++ ninja-build qt6-base-dev libgtest-dev python3-xlrd; do check "build installs $p" installs "$p"; done
for p in clang libreoffice-calc-nogui gnumeric python3-openpyxl libfaketime; do
  check "build leaves $p to the tests" lacks "$p"
done
run "$work/root" --test
for p in cmake clang libclang-rt-14-dev libreoffice-calc-nogui gnumeric libxml2-utils libfaketime; do
  check "tests install $p" installs "$p"
done

# Through sudo, apt-get still runs without questions (tzdata asks for a time zone otherwise).
run "$work/user" --bench
check "sudo keeps the frontend" test "${line%% *}" = frontend=noninteractive
for p in libbenchmark-dev libxlsxwriter-dev time; do check "bench installs $p" installs "$p"; done

# Without sudo, nothing runs and the user is told what to install as root.
if run "$work/nosudo"; then echo "FAILED: no sudo reported success" >&2; fail=1; fi
check "no sudo calls no apt-get" test ! -e "$work/nosudo/apt.log"
check "no sudo names the packages" grep -q "apt-get install .*qt6-base-dev" "$work/out"
exit $fail

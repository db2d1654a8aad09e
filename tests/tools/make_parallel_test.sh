#!/usr/bin/env bash
# The Makefile's goals started together on a machine missing packages: `make -j4 demo test`, and
# `make demo` or .ci/run beside `make test` in one checkout. tools/setup.sh is the real one; apt-get and
# dpkg-query are stand-ins that keep their packages in a folder, and apt-get fails at once, as apt
# does, when another apt-get holds its lock. CMake, CTest and the demo and fuzz scripts only record
# that they ran. Every goal must get its packages and no apt-get may meet another's lock; a failing
# set-up still fails the command.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
repo=$work/repo bin=$work/bin state=$work/state
mkdir -p "$repo/tools" "$bin"
cp "$here/Makefile" "$repo/"
cp "$here/tools/setup.sh" "$repo/tools/"
mkdir "$repo/.ci" && cp "$here/.ci/run" "$repo/.ci/"
for script in demo.sh fuzz-smoke.sh; do
  printf '#!/bin/sh\necho "%s ran" >>"%s/ran"\n' "$script" "$state" >"$repo/tools/$script"
  chmod +x "$repo/tools/$script"
done
# cmake -S . -B DIR makes DIR/build.ninja; the other calls of cmake and ctest do nothing.
cat >"$bin/cmake" <<EOF
#!/bin/sh
while [ \$# -gt 0 ]; do
  if [ "\$1" = -B ]; then mkdir -p "\$2" && : >"\$2/build.ninja"; fi
  shift
done
echo "cmake ran" >>"$state/ran"
EOF
printf '#!/bin/sh\n' >"$bin/ctest"
printf '#!/bin/sh\necho 0\n' >"$bin/id"
# dpkg-query -W -f=... NAME: installed when the stand-in apt-get installed it.
printf '#!/bin/sh\nfor p; do :; done\ngrep -qx "$p" "%s/installed" 2>/dev/null && printf "install ok installed"\n' \
  "$state" >"$bin/dpkg-query"
cat >"$bin/apt-get" <<EOF
#!/bin/bash
if [ -e "$state/broken" ]; then echo "E: Unable to fetch some archives" >&2; exit 100; fi
if ! mkdir "$state/lock" 2>/dev/null; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend" >&2
  echo "apt-get \$* met the lock" >>"$state/clash"
  exit 100
fi
sleep 0.15
verb=
for a in "\$@"; do
  case \$a in
    update | install) verb=\$a ;;
    -* | DPkg::*) ;;
    *) [ "\$verb" = install ] && echo "\$a" >>"$state/installed" ;;
  esac
done
rmdir "$state/lock"
EOF
chmod +x "$bin"/*

reset() { rm -rf "$state" "$repo"/build*; mkdir -p "$state"; }
run() {  # run COMMAND...: in the checkout, with the stand-ins first on PATH; output in $work/out
  (cd "$repo" && PATH="$bin:$PATH" "$@") >"$work/out" 2>&1
}
# Every package the tests need got installed, and no apt-get met another's lock.
installed_all() {
  local p
  for p in cmake ninja-build qt6-base-dev clang libreoffice-calc-nogui gnumeric; do
    grep -qx "$p" "$state/installed" || return 1
  done
  [ ! -e "$state/clash" ]
}

reset
if ! run make -j4 demo test || ! installed_all; then
  echo "FAILED: make -j4 demo test:"; cat "$work/out" "$state/clash" 2>/dev/null; fail=1
fi

# Two shells in one checkout: make demo, or the CI script, beside make test.
for other in "make demo" "bash .ci/run"; do
  reset
  status=0
  (cd "$repo" && PATH="$bin:$PATH" $other) >"$work/other.out" 2>&1 &
  pid=$!
  run make test || status=$?
  wait $pid || status=$?
  if [ $status -ne 0 ] || ! installed_all; then
    echo "FAILED: $other beside make test:"; cat "$work/other.out" "$work/out" "$state/clash" 2>/dev/null; fail=1
  fi
done

# A set-up that fails is reported, and nothing is built.
reset
: >"$state/broken"
if run make -j4 demo test || ! grep -q "Unable to fetch" "$work/out" || [ -e "$state/ran" ]; then
  echo "FAILED: a failing set-up was not reported:"; cat "$work/out"; fail=1
fi
[ $fail -eq 0 ] && echo "make_parallel_test: ok"
exit $fail

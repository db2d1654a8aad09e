#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those that are missing:
#   tools/setup.sh           the build of both programs and the demo
#   tools/setup.sh --test    and what the tests, the sanitizer build and the fuzz runs use
#   tools/setup.sh --bench   and what the benchmarks and their reference scripts use
#   tools/setup.sh --qt      and an X server for running the window by hand
set -euo pipefail
pkgs=(cmake g++ make ninja-build pkg-config zlib1g-dev libgtest-dev libgmock-dev
      qt6-base-dev libgl-dev fonts-dejavu-core python3-xlrd)
case "${1:-}" in
  --test)
    pkgs+=(clang libclang-rt-14-dev python3-openpyxl python3-olefile python3-xlwt python3-ofxparse
           libxml2-utils unzip libreoffice-calc-nogui gnumeric libfaketime) ;;
  --bench) pkgs+=(libbenchmark-dev libxlsxwriter-dev python3-xlwt time) ;;
  --qt) pkgs+=(xvfb xauth) ;;
esac
# One set-up at a time for this checkout (`make -j demo test`, or two shells): a second one waits,
# then finds what the first installed. The lock is the script's own file, released at exit.
exec 9<"${BASH_SOURCE[0]}"
flock 9
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
run=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "These packages are missing, and sudo is not installed. As root, run:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  # sudo drops the environment: the variable goes through env, past it.
  run=(sudo "${run[@]}")
fi
# apt-get of another checkout or of the system's own updates: wait for its lock, not fail at once.
# Without our lock's descriptor, which a service started by a package would keep.
wait_lock=(-o DPkg::Lock::Timeout=600)
"${run[@]}" apt-get "${wait_lock[@]}" update -qq 9<&-
"${run[@]}" apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" 9<&-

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
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail
pkgs=(cmake g++ make ninja-build pkg-config zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-14-dev qt6-base-dev libgl-dev fonts-dejavu-core
      python3-xlrd python3-openpyxl python3-olefile python3-xlwt python3-ofxparse libxml2-utils unzip
      libreoffice-calc-nogui gnumeric libfaketime)
if [ "${1:-}" = "--qt" ]; then
  pkgs+=(xvfb xauth)
fi
if [ "${1:-}" = "--bench" ]; then
  pkgs+=(libxlsxwriter-dev)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

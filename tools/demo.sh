#!/usr/bin/env bash
# Converts the shipped sample statement to every CSV target into out/ and prints each file.
set -euo pipefail
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mkdir -p out
# A settings folder of its own, so the demo leaves the user's settings alone; US English, so
# the files are written in Windows-1252 whatever the machine's locale.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
targets=("Regular CSV:regular" "CSV Quickbooks Online:quickbooks-online" "CSV Xero:xero"
         "Quicken Mac (CSV Mint):quicken-mint" "POSH:posh")
for entry in "${targets[@]}"; do
  target=${entry%%:*}
  name=${entry##*:}
  echo "== $target -> out/$name.CSV"
  LC_ALL=en_US.UTF-8 XDG_CONFIG_HOME="$config" "$bin" --headless --target "$target" --date-format YYYY-MM-DD \
    --output "out/$name.CSV" samples/sample.ofx
  iconv -f WINDOWS-1252 -t UTF-8 "out/$name.CSV"
  echo
done

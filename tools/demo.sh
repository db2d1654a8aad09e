#!/usr/bin/env bash
# Runs the program's main job on the shipped sample statement.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")/.." && pwd)
"$bin" "$here/samples/sample.ofx"

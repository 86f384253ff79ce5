#!/usr/bin/env bash
# Starts kinward in a ready sample directory (made once, kept between runs;
# the sideways chart's patterns are written beside it each time).
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
sample="$top/sample"
"$top/$build/make_sample" "$sample"
cd "$sample"
# A printer port set to "|kwprint ..." finds the program just built.
export PATH="$top/$build:$PATH"
exec "$top/$build/kinward"

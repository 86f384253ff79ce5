#!/usr/bin/env bash
# Each rendered manual page formats without a single warning from the
# formatter, and opens with the title line of its own name and section.
# Every program named has its page in section 1.
# Usage: man_pages.sh DIR-OF-RENDERED-PAGES PROGRAM...
set -euo pipefail
dir=$1
shift
failed=0
count=0
for program in "$@"; do
  if [ ! -f "$dir/$program.1" ]; then
    echo "$program has no manual page"
    failed=1
  fi
done
for page in "$dir"/*.[0-9]; do
  count=$((count + 1))
  name=$(basename "$page")
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1 || echo "groff failed")
  if [ -n "$warnings" ]; then
    echo "$name: $warnings"
    failed=1
  fi
  title=${name%.*}
  section=${name##*.}
  if ! grep -q "^\.TH \"$title\" \"$section\"" "$page"; then
    echo "$name: no title line for $title($section)"
    failed=1
  fi
done
if [ "$count" -eq 0 ]; then
  echo "no manual pages in $dir"
  exit 1
fi
exit $failed

#!/bin/sh
# fuzz_summary.sh FUZZ_WORK_FOLDER
# Prints how many inputs each fuzz target ran and how many a second (each
# target runs on one core), from the speed.txt its last run left, and marks
# the targets below 500 inputs a second.
set -eu
work=$1
echo "Fuzz targets: inputs run, inputs a second (one core each)"
found=0
for file in "$work"/*/speed.txt; do
    [ -f "$file" ] || continue
    found=1
    read -r name runs rate status < "$file"
    note=""
    [ "$rate" -lt 500 ] && note="  below 500 a second"
    [ "$status" -ne 0 ] && note="$note  (ended with a finding or an error)"
    printf '  %-24s %10s %8s/s%s\n' "$name" "$runs" "$rate" "$note"
done
[ "$found" -eq 1 ] || echo "  (no fuzz run found in $work)"

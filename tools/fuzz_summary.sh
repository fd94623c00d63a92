#!/bin/sh
# fuzz_summary.sh FUZZ_WORK_FOLDER
# Prints, for each fuzz target's last run (the speed.txt it left), the inputs
# it ran and how many a second: per second of processor time, which is the
# speed on one core, and per second of the clock, which a busy machine
# lowers. Targets below 500 a second on one core are marked; in a run of
# a few seconds (as in `make test`) start-up and the first pass over the
# stored inputs weigh in, which the mark says.
set -eu
work=$1
echo "Fuzz targets: inputs run, inputs a second on one core (and by the clock)"
found=0
for file in "$work"/*/speed.txt; do
    [ -f "$file" ] || continue
    found=1
    read -r name runs rate cpu status < "$file"
    awk -v name="$name" -v runs="$runs" -v rate="$rate" -v cpu="$cpu" -v status="$status" 'BEGIN {
        core = cpu > 0 ? runs / cpu : 0
        note = core < 500 ? "  below 500 a second" : ""
        if (core < 500 && cpu < 30) note = note " in a short run (start-up and the first pass weigh in)"
        if (status != 0) note = note "  (ended with a finding or an error)"
        printf "  %-22s %9d %8.0f/s  (%d/s by the clock)%s\n", name, runs, core, rate, note
    }'
done
[ "$found" -eq 1 ] || echo "  (no fuzz run found in $work)"

#!/bin/sh
# run_fuzzer.sh FUZZER SEED_CORPUS WORK_FOLDER [DICTIONARY]
# Runs one fuzz target for FUZZ_SECONDS seconds (default 5) over its seed
# corpus. New inputs go to WORK_FOLDER/corpus, never into the repository;
# a crash, leak or timeout ends the run with its input in WORK_FOLDER/artifacts.
# The inputs run and the inputs a second go to WORK_FOLDER/speed.txt.
set -eu
fuzzer=$1
seeds=$2
work=$3
dict=${4:-}
seconds=${FUZZ_SECONDS:-5}
# Leaks of the font libraries beneath Qt are theirs, not the program's.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"
# The sanitizer's bookkeeping cost more than the program itself: a smaller
# quarantine (still catching a use after a recent free; the default 256 MB
# makes nearly every allocation touch fresh pages), no painting of new
# memory, and shorter allocation stacks in reports. Freed memory is not
# handed back to the system every few seconds: the next inputs would only
# fault it in again.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16:max_malloc_fill_size=0:malloc_context_size=8:allocator_release_to_os_interval_ms=-1"
mkdir -p "$work/corpus" "$work/artifacts"
# The targets write files all the time: in memory that costs no disk flushes.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
# Leaks are looked for when the run ends, not after every input: the
# targets keep caches and windows alive between inputs, so nearly every input
# allocates more than it frees, and libFuzzer then runs it twice and scans the
# whole heap, which took most of the time.
# Nothing else writes into the work corpus while a target runs: rereading
# it every second (libFuzzer's default, for jobs that share a corpus) only
# lists the folder again.
set -- -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -max_len=16384 \
    -detect_leaks=0 -reload=0 -print_final_stats=1 -artifact_prefix="$work/artifacts/"
# FUZZ_RUNS ends a run after that many inputs, if it comes before the time.
if [ -n "${FUZZ_RUNS:-}" ]; then
    set -- "$@" -runs="$FUZZ_RUNS"
fi
if [ -n "$dict" ] && [ -f "$dict" ]; then
    set -- "$@" -dict="$dict"
fi
# The run's output goes to the log and then here; its speed to speed.txt
# for the summary that `make fuzz` prints (tools/fuzz_summary.sh).
status=0
"$fuzzer" "$@" "$work/corpus" "$seeds" > "$work/log.txt" 2>&1 || status=$?
cat "$work/log.txt"
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log.txt" | tail -n 1)
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log.txt" | tail -n 1)
# The processor time the run took (user and system, from `times`, whose
# second line is what the finished children used; run in this shell, not in
# a command substitution, which would count its own): inputs per second of it
# are inputs per second on one core, however busy the machine was.
times > "$work/times.txt"
cpu=$(tail -n 1 "$work/times.txt" | awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, a, "m"); sub("s", "", a[2]); t += a[1] * 60 + a[2] } printf "%.2f", t }')
echo "$(basename "$fuzzer") ${runs:-0} ${rate:-0} ${cpu:-0} $status" > "$work/speed.txt"
exit $status

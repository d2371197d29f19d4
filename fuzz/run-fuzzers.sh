#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT
# Runs every fuzz target of a build for a while, starting from its committed
# seed corpus; new inputs go to <build dir>/fuzz-work/, never to the seeds.
#   fuzz/run-fuzzers.sh <build dir> <seconds per target> [targets at once]
# A crash, leak, sanitizer report or timeout fails the run; the target's log
# and the input that caused it stay in <build dir>/fuzz-work/<target>/.
set -uo pipefail
build=$(realpath "$1")
seconds=$2
parallel=${3:-$(nproc)}
source_dir=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz-work

# Allocation stacks are not recorded: AddressSanitizer keeps every one it has
# seen, which over a long run of a parser with deep recursion reaches the
# memory limit. To see them for a finding, run the target on the saved input.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

run_one() {
    local fuzzer=$1 name
    name=$(basename "$fuzzer")
    local dir=$work/$name
    rm -rf "$dir"
    mkdir -p "$dir/corpus"
    (cd "$dir" && "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 corpus "$source_dir/corpus/$name" >log 2>&1)
    local status=$?
    local stats
    stats=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE|INITED)' "$dir/log" | tail -n 1)
    if [ $status -eq 0 ]; then
        echo "$name: ok: $stats"
    else
        echo "$name: FAILED (exit $status), see $dir/log:"
        tail -n 40 "$dir/log"
    fi
    return $status
}

fuzzers=$(find "$build/fuzz" -maxdepth 1 -type f -name '*_fuzzer' -perm -u+x | sort)
[ -n "$fuzzers" ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }
passed=0
failed=0
running=0
# Counts the outcome of the next target to finish.
collect() {
    if wait -n; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    running=$((running - 1))
}
for fuzzer in $fuzzers; do
    run_one "$fuzzer" &
    running=$((running + 1))
    [ $running -lt "$parallel" ] || collect
done
while [ $running -gt 0 ]; do
    collect
done
echo "fuzz: $passed passed, $failed failed"
[ $failed -eq 0 ]

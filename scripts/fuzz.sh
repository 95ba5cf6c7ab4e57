#!/usr/bin/env bash
# Fuzzes every public operation, family by family, with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow too).
#
#   scripts/fuzz.sh [SECONDS] [FAMILY...]
#
# SECONDS per family (default 60); the families are those of fuzz/ (all by
# default), run at most KIVREL_FUZZ_JOBS (default 3) at a time. Each family
# keeps its growing corpus in build-fuzz/corpus/FAMILY (seeded from
# fuzz/corpus/FAMILY) and writes its log to build-fuzz/logs/FAMILY.log; a
# crashing, leaking or slow input is saved in build-fuzz/findings/FAMILY/.
# Prints the executions per family; exits 1 if any family found something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
families=("$@")
if [ ${#families[@]} -eq 0 ]; then
    families=(frame compose blits color select masks filter noise warp capi io)
fi
jobs=${KIVREL_FUZZ_JOBS:-3}
build=${KIVREL_FUZZ_BUILD:-$root/build-fuzz}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKIVREL_BUILD_FUZZ=ON -DKIVREL_BUILD_TESTS=OFF -DKIVREL_BUILD_TOOLS=OFF >/dev/null
targets=()
for f in "${families[@]}"; do targets+=(--target "fuzz_$f"); done
cmake --build "$build" -j "${KIVREL_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}" "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_family() {
    local f=$1
    local corpus="$build/corpus/$f" findings="$build/findings/$f" log="$build/logs/$f.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    # -timeout: one call taking longer is a finding (unbounded cost);
    # -rss_limit_mb / -malloc_limit_mb: so is a call needing that much memory.
    local status=0
    "$build/fuzz/fuzz_$f" "$corpus" "$root/fuzz/corpus/$f" \
        -dict="$root/fuzz/dict/$f.dict" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2560 -malloc_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [ "$status" -ne 0 ]; then
        echo "fuzz $f: FINDING after ${runs:-?} executions (see $log, $findings)"
        grep -E "FUZZ FINDING|runtime error|ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)" "$log" |
            head -3 | sed 's/^/    /'
        return 1
    fi
    echo "fuzz $f: ${runs:-?} executions in ${seconds} s, nothing found"
}

failed=0
running=0
for f in "${families[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    run_family "$f" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
if [ "$failed" -ne 0 ]; then
    echo "== fuzzing found problems"
    exit 1
fi
echo "== fuzzing found nothing"
